// SPDX-License-Identifier: MIT
// Start-up: the main block and FormCreate, and what a user sees right after.
#include "controls/Kinds.h"
#include "support/ProgramFixture.h"
#include "ui/Project1.h"

namespace {

using testing_support::ProgramFixture;

class StartUp : public ProgramFixture {
 protected:
  StartUp() : ProgramFixture(ProgramFixture::Start::ByTheTest) {}
  void Start() { StartProgram(); }
};

TEST_F(StartUp, GivesTheWindowItsIdentityTrayIconAndShortcutInOrder) {
  Start();
  EXPECT_EQ(application->Title(), u"Velmora");
  EXPECT_TRUE(application->MainFormOnTaskBar());
  ASSERT_TRUE(platform.appliedStyle);
  EXPECT_EQ(platform.appliedStyle->name, u"Amethyst Kamri");

  EXPECT_EQ(ProgramId, u"VelmoraKit");
  EXPECT_EQ(ProgramName, u"Velmora");
  EXPECT_EQ(Form1->Caption(), u"Velmora1.0.20140808");
  EXPECT_EQ(Form1->PageControl1->Page(0)->Caption(), u"Velmora");
  EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->TabSheet1);
  EXPECT_EQ(Form1->TrayIcon1->Hint(), u"Velmora1.0.20140808");
  EXPECT_EQ(Form1->TrayIcon1->IconImage().resourceName, u"MAINICON");
  EXPECT_TRUE(Form1->TrayIcon1->Visible());

  // The designed values of every start.
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00");
  EXPECT_TRUE(Form1->Label1->Visible());
  EXPECT_EQ(Form1->SpinEdit1->Value(), 0);
  EXPECT_EQ(Form1->SpinEdit2->Value(), 0);
  EXPECT_EQ(Form1->SpinEdit3->Value(), 60);
  EXPECT_EQ(Form1->ComboBox1->Text(), u"关闭计算机");
  EXPECT_EQ(Form1->Button1->Caption(), u"开始");
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_FALSE(Form1->Edit_SoftVer->Visible());
  EXPECT_TRUE(Form1->CentredOnDesktop());
  EXPECT_EQ(Form1->ClientWidth(), 338);
  EXPECT_EQ(Form1->ClientHeight(), 295);

  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "os GetModuleFileNameW",
                             "os FileExists path=\"C:\\\\Program Files\\\\Velmora\\\\Velmora.exe\"",
                             "os CoCreateInstance class=\"{00021401-0000-0000-C000-000000000046}\"",
                             "os IShellLinkW.SetPath file=\"C:\\\\Program Files\\\\Velmora\\\\Velmora.exe\"",
                             "os IShellLinkW.SetWorkingDirectory directory=\"C:\\\\Program Files\\\\Velmora\\\\\"",
                             "os SHGetSpecialFolderLocation owner=null folder=0",
                             "os SHGetPathFromIDListW folder=0",
                             "os IPersistFile.Save file=\"C:\\\\Users\\\\user\\\\Desktop\\\\Velmora.lnk\" "
                             "remember=false",
                         }));
}

TEST_F(StartUp, PublishesExactlyTheWindowsComponentsAndHandlers) {
  Start();
  // Loading already refuses a missing, mistyped or extra component; what it
  // leaves open is where each one stands: the window's tree, in its order.
  std::vector<std::string> tree;
  for (const auto& component : Form1->Components()) {
    const controls::Component* holder = Form1;
    if (const auto* control = controls::As<controls::Control>(component.get())) holder = control->Parent();
    for (const controls::MenuItem* item : Form1->PopupMenu1->Items()) {
      if (item == component.get()) holder = Form1->PopupMenu1;
    }
    tree.push_back(text::ToUtf8(component->Name()) + ": " + component->KindName() + " in " +
                   text::ToUtf8(holder->Name()));
  }
  EXPECT_EQ(tree, (std::vector<std::string>{
                      "StatusBar1: StatusBar in Form1",     "Button_SYSICO: Button in Form1",
                      "Edit_SoftVer: Edit in Form1",        "PageControl1: PageControl in Form1",
                      "TabSheet1: TabSheet in PageControl1", "GroupBox2: GroupBox in TabSheet1",
                      "Label1: Label in GroupBox2",         "Label3: Label in GroupBox2",
                      "Button1: Button in GroupBox2",       "SpinEdit1: SpinEdit in GroupBox2",
                      "SpinEdit2: SpinEdit in GroupBox2",   "SpinEdit3: SpinEdit in GroupBox2",
                      "ComboBox1: ComboBox in GroupBox2",   "TabSheet2: TabSheet in PageControl1",
                      "GroupBox1: GroupBox in TabSheet2",   "Label2: Label in GroupBox1",
                      "Button2: Button in Form1",           "Button3: Button in Form1",
                      "TrayIcon1: TrayIcon in Form1",       "PopupMenu1: PopupMenu in Form1",
                      "N1: MenuItem in PopupMenu1",         "N2: MenuItem in PopupMenu1",
                      "N3: MenuItem in PopupMenu1",         "N4: MenuItem in PopupMenu1",
                      "Timer1: Timer in Form1",
                  }));
  EXPECT_EQ(ui::TForm1::Handlers().size(), 11u);
  const auto items = Form1->PopupMenu1->Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->Caption(), u"显示");
  EXPECT_EQ(items[1]->Caption(), u"隐藏");
  EXPECT_EQ(items[2]->Caption(), u"退出");
  EXPECT_EQ(items[3]->Caption(), u"关于");
  EXPECT_EQ(Form1->TrayIcon1->Menu(), Form1->PopupMenu1);
}

TEST_F(StartUp, AMissingStyleShowsItsErrorBoxAndKeepsTheDefaultLook) {
  platform.OverrideResource(u"VCLSTYLE", u"AMETHYSTKAMRI", std::nullopt);
  Start();
  EXPECT_FALSE(platform.appliedStyle);
  auto boxes = System().CallsTo("MessageBoxW");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Get("text"), "\"Style 'Amethyst Kamri' not found\"");
  EXPECT_EQ(Form1->Caption(), u"Velmora1.0.20140808");
}

TEST_F(StartUp, AnUnavailableLinkObjectIsReportedAndTheProgramRunsOn) {
  System().shellLinkUnavailable = u"Class not registered";
  Start();
  auto boxes = System().CallsTo("MessageBoxW");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Get("text"), "\"Class not registered, ClassID: {00021401-0000-0000-C000-000000000046}\"");
  EXPECT_EQ(boxes[0].Get("title"), "\"Velmora\"");
  EXPECT_TRUE(Form1->TrayIcon1->Visible());
  StartCountdown(u"0", u"0", u"0");
  Form1->Timer1->Deliver();
  EXPECT_EQ(ShutdownCalls().size(), 1u);
}

TEST_F(StartUp, FailuresOfTheDesktopAreSilent) {
  System().RemoveSpecialFolder(0);
  Start();
  EXPECT_TRUE(System().CallsTo("MessageBoxW").empty());
  EXPECT_TRUE(System().Shortcuts().empty());
}

TEST_F(StartUp, TwoStartsLeaveOneShortcut) {
  Start();
  TearDown();
  Start();
  EXPECT_EQ(System().CallsTo("IPersistFile.Save").size(), 2u);
  EXPECT_EQ(System().Shortcuts().size(), 1u);
}

TEST(MainBlock, WithNoDesktopForItsWindowSaysSoAndEndsWithStatusOne) {
  headless::HeadlessPlatform platform;
  platform.applicationWindowError = u"Class does not exist.";
  EXPECT_EQ(ui::Project1(platform), 1);
  auto boxes = platform.System().CallsTo("MessageBoxW");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Line(), "os MessageBoxW owner=null title=\"Velmora\" text=\"Class does not exist.\"");
  EXPECT_EQ(Form1, nullptr);
  EXPECT_TRUE(platform.System().CallsTo("IPersistFile.Save").empty()) << "nothing written";
}

TEST(MainBlock, WithABrokenWindowDescriptionSaysWhyAndEndsWithStatusOne) {
  headless::HeadlessPlatform platform;
  platform.OverrideResource(u"RCDATA", u"TFORM1", std::string("object Form1: TForm1\n  Colour = 1\nend\n"));
  bool ran = false;
  platform.messageLoop = [&](controls::Application&) { ran = true; };
  EXPECT_EQ(ui::Project1(platform), 1);
  auto boxes = platform.System().CallsTo("MessageBoxW");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Get("title"), "\"Velmora\"");
  EXPECT_EQ(boxes[0].Get("text"), "\"window description, line 2: unknown property Colour of a TForm1\"");
  EXPECT_FALSE(ran) << "no window to run";
  EXPECT_EQ(Form1, nullptr);
  EXPECT_TRUE(platform.System().CallsTo("IPersistFile.Save").empty()) << "nothing written";
}

TEST(MainBlock, RunsUntilTheMainWindowClosesThenReleasesTheIdentity) {
  headless::HeadlessPlatform platform;
  bool shownWhileRunning = false;
  platform.messageLoop = [&](controls::Application& application) {
    shownWhileRunning = platform.System().IsWindowShown(Form1->Handle());
    EXPECT_EQ(ProgramName, u"Velmora");
    Form1->Button2->Click();
    EXPECT_TRUE(application.Terminated());
  };
  EXPECT_EQ(ui::Project1(platform), 0);
  EXPECT_TRUE(shownWhileRunning);
  EXPECT_TRUE(platform.terminated);
  EXPECT_EQ(Form1, nullptr);
  EXPECT_TRUE(ProgramName.empty());
  EXPECT_TRUE(ProgramId.empty());
}

}  // namespace
