// SPDX-License-Identifier: MIT
// The tray, hide and show, exit, and the web page, through the real window.
#include "support/ProgramFixture.h"
#include "ui/SiteConfig.h"

namespace {

using Window = testing_support::ProgramFixture;

// The application window is hidden and given the tool window flag before the main window is
// hidden. Its style starts at 0, so the value written is 0 | 0x80 = 128, and a repeated hide
// writes 128 again.
const std::vector<std::string> kHideSequence = {
    "os ShowWindow window=application command=0",
    "os GetWindowLongW window=application index=-20",
    "os SetWindowLongW window=application index=-20 value=128",
    "os ShowWindow window=Form1 command=0",
};
// Command 0 hides and 5 shows. The hide comes first even when the window is already hidden, so the
// sequence does not depend on the current state.
const std::vector<std::string> kShowSequence = {
    "os ShowWindow window=Form1 command=0",
    "os ShowWindow window=Form1 command=5",
};

TEST_F(Window, HideFromTheButtonOrTheMenuRunsTheSameSequence) {
  for (auto hide : {&ui::TForm1::Button_SYSICOClick, &ui::TForm1::N2Click}) {
    System().ClearCalls();
    (Form1->*hide)();
    EXPECT_EQ(CallLines(), kHideSequence);
  }
}

TEST_F(Window, ShowFromTheMenuOrADoubleClickAlwaysEndsShown) {
  Form1->Show();
  System().ClearCalls();
  Form1->N1->Click();  // already visible: hidden and shown again at once
  EXPECT_EQ(CallLines(), kShowSequence);
  EXPECT_TRUE(System().IsWindowShown(Form1->Handle()));

  Form1->N2->Click();
  EXPECT_FALSE(System().IsWindowShown(Form1->Handle()));
  // Two double clicks in a row tell a plain show from a toggle, which would hide the window on the
  // second.
  for (int i = 0; i < 2; ++i) {  // no toggle
    System().ClearCalls();
    Form1->TrayIcon1->DoubleClick();
    EXPECT_EQ(CallLines(), kShowSequence);
    EXPECT_TRUE(System().IsWindowShown(Form1->Handle()));
  }
  // The handlers change the system window directly, so this property stays true even while the
  // window is hidden; IsWindowShown has to be asked for the real state.
  EXPECT_TRUE(Form1->Visible()) << "the window object's own visibility is never touched";
}

// The notification area going away while the window is hidden in it must
// not leave a running countdown out of reach: the window comes back, and
// stays until the user hides it again.
TEST_F(Window, TheHiddenWindowComesBackWhenTheTrayGoesAwayAndStaysUntilHiddenAgain) {
  StartCountdown(u"0", u"0", u"30");
  Form1->Button_SYSICO->Click();
  ASSERT_FALSE(System().IsWindowShown(Form1->Handle()));
  System().ClearCalls();

  Form1->TrayIcon1->HostLost();

  EXPECT_EQ(CallLines(), (std::vector<std::string>{"os ShowWindow window=Form1 command=5"}));
  EXPECT_TRUE(System().IsWindowShown(Form1->Handle()));
  Form1->TrayIcon1->HostLost();  // lost again while shown: nothing else happens
  EXPECT_TRUE(System().IsWindowShown(Form1->Handle()));
  Form1->Button1->Click();  // the countdown is in reach: stopped
  EXPECT_EQ(TickUntilStopped(40), 0);
  EXPECT_TRUE(ShutdownCalls().empty());
  Form1->Button_SYSICO->Click();
  EXPECT_FALSE(System().IsWindowShown(Form1->Handle())) << "hidden again when the user asks";
}

TEST_F(Window, TheCountdownRunsOnAndLaunchesWhileHidden) {
  StartCountdown(u"0", u"0", u"3");
  Form1->Timer1->Deliver();
  Form1->Button_SYSICO->Click();
  // Three seconds take four ticks. One was delivered before hiding, so three remain, and the last
  // of them launches.
  EXPECT_EQ(TickUntilStopped(10), 3);
  ASSERT_EQ(ShutdownCalls().size(), 1u);
  EXPECT_EQ(ShutdownCalls()[0].Get("owner"), "application");
  EXPECT_TRUE(Form1->TrayIcon1->Visible());
}

// Each exit gets a window of its own.
class Exit : public Window, public ::testing::WithParamInterface<void (ui::TForm1::*)()> {};

// No tick is delivered after the countdown starts, so a launch found here could come only from the
// exit handler itself.
TEST_P(Exit, EndsAtOnceWithoutLaunchingAlsoWhileHiddenAndCounting) {
  StartCountdown(u"0", u"0", u"5");
  Form1->N2->Click();
  (Form1->*GetParam())();
  EXPECT_TRUE(application->Terminated());
  EXPECT_TRUE(ShutdownCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(FromTheButtonOrTheTray, Exit,
                         ::testing::Values(&ui::TForm1::Button2Click, &ui::TForm1::N3Click));

// The web page through each control, with the window shown and hidden.
struct WebPageClick {
  const char* what;
  void (ui::TForm1::*handler)();
  bool hidden;
};
// The hidden rows must stay last: the loops hide the window when a row asks for it but never show
// it again.
const WebPageClick kWebPageClicks[] = {
    {"更新", &ui::TForm1::Button3Click, false},
    {"关于", &ui::TForm1::N4Click, false},
    {"更新 while hidden", &ui::TForm1::Button3Click, true},
    {"关于 while hidden", &ui::TForm1::N4Click, true},
};

// The inner quotes match the way recorded calls print text. This constant must stay above the
// lines built from it, because constants in one source file are initialized from top to bottom.
const std::string kAddress = "\"" + text::ToUtf8(ui::SiteBaseUrl) + "/?qq=VelmoraKit1.0.20140808\"";
const std::string kDesktopUserLine = "os OpenAsDesktopUser address=" + kAddress;
// The shell of the program's own process, owned by the main window (hidden
// or not), as it was before the desktop user's route existed.
const std::string kOwnShellLine =
    "os ShellExecuteW owner=Form1 verb=null file=" + kAddress + " parameters=null directory=null show=1";

TEST_F(Window, BothControlsAskTheDesktopUsersShellAndStopThereWhenItOpensThePage) {
  for (const WebPageClick& click : kWebPageClicks) {
    if (click.hidden) Form1->N2->Click();
    // Cleared after the optional hide, so the calls made by hiding do not mix with those of the
    // click.
    System().ClearCalls();
    (Form1->*click.handler)();
    EXPECT_EQ(CallLines(), std::vector<std::string>{kDesktopUserLine}) << click.what;
  }
}

TEST_F(Window, WithoutTheDesktopUsersShellBothControlsOpenThePageThemselves) {
  // The desktop user's shell is still asked first and recorded; its refusal is what leads to the
  // second call, with the same address.
  System().desktopShellAvailable = false;
  for (const WebPageClick& click : kWebPageClicks) {
    if (click.hidden) Form1->N2->Click();
    System().ClearCalls();
    (Form1->*click.handler)();
    EXPECT_EQ(CallLines(), (std::vector<std::string>{kDesktopUserLine, kOwnShellLine})) << click.what;
  }
}

TEST_F(Window, TheAddressFollowsTheHiddenVersionTextOnly) {
  EXPECT_EQ(ui::MakerWebPageAddress(u"1.0.20140808"), std::u16string(ui::SiteBaseUrl) + u"/?qq=VelmoraKit1.0.20140808");
  Form1->Edit_SoftVer->SetText(u"2.0 beta&x");
  // Turning the first route down makes both calls happen, so one click shows that each of them
  // receives the edited version text.
  System().desktopShellAvailable = false;
  Form1->Button3->Click();
  const std::string changed = "\"" + text::ToUtf8(ui::SiteBaseUrl) + "/?qq=VelmoraKit2.0 beta&x\"";
  EXPECT_EQ(System().CallsTo("OpenAsDesktopUser")[0].Get("address"), changed);
  EXPECT_EQ(System().CallsTo("ShellExecuteW")[0].Get("file"), changed);
  EXPECT_EQ(Form1->TrayIcon1->Hint(), u"Velmora1.0.20140808") << "the tooltip keeps the caption of start-up";
}

}  // namespace
