// SPDX-License-Identifier: MIT
// The tray icon against a notification area that refuses it, goes away and
// comes back, under Wine in a virtual display. Wine's own tray never fails,
// so the shell's side is a stand-in wrapped around the real calls.
#include <functional>
#include <vector>

#include "platform/win32/NotificationArea.h"
#include "tests/win32/ProgramWindow.h"

namespace {

using win32_testing::Pump;
using win32_testing::WindowOf;

// Pumps messages until `done` or a generous limit, waiting for the next message.
bool PumpUntil(const std::function<bool()>& done, DWORD limit = 15000) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limit) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  return true;
}

class TrayHost : public win32_testing::ProgramWindow {
 public:
  struct Allowed {
    HWND window;
    UINT message;
  };

  TrayHost() {
    win32::NotificationArea& area = Platform().NotificationArea();
    // The same steps, quicker.
    area.retryMilliseconds = 50;
    area.hostCheckMilliseconds = 100;
    area.notify = [this](DWORD command, NOTIFYICONDATAW& data) {
      commands.push_back(command);
      if (command == NIM_ADD && addsToRefuse > 0) {
        --addsToRefuse;
        return false;
      }
      if (command == NIM_MODIFY && refuseModify) return false;
      return Shell_NotifyIconW(command, &data) != FALSE;
    };
    area.present = [this] { return hostPresent; };
    area.allowMessage = [this](HWND window, UINT message) {
      allowed.push_back({window, message});
      return true;
    };
  }

  HWND TrayWindow() const { return WindowOf(Form1->TrayIcon1); }
  NOTIFYICONDATAW Icon() const {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = TrayWindow();
    icon.uID = 1;
    return icon;
  }
  bool IconShown() const {
    NOTIFYICONDATAW icon = Icon();
    return Shell_NotifyIconW(NIM_MODIFY, &icon) != FALSE;
  }
  // As a restarted shell: the icon is no longer there.
  void ShellForgetsTheIcon() const {
    NOTIFYICONDATAW icon = Icon();
    Shell_NotifyIconW(NIM_DELETE, &icon);
  }
  int Count(DWORD command) const {
    int found = 0;
    for (DWORD c : commands) found += c == command ? 1 : 0;
    return found;
  }
  void ExplorerRestarted() {
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  }
  void HideWhileCounting() {
    Form1->SpinEdit3->SetValue(50);
    Form1->Button1->Click();
    Form1->Button_SYSICO->Click();
    Pump();
    ASSERT_FALSE(IsWindowVisible(Form()));
  }

  std::vector<DWORD> commands;
  std::vector<Allowed> allowed;
  int addsToRefuse = 0;
  bool refuseModify = false;
  bool hostPresent = true;
};

TEST_F(TrayHost, TheTrayWindowLetsTheShellsAnnouncementInFromLowerRights) {
  ASSERT_EQ(allowed.size(), 1u);
  EXPECT_EQ(allowed[0].window, TrayWindow());
  EXPECT_EQ(allowed[0].message, RegisterWindowMessageW(L"TaskbarCreated"));
  // The real call, as Wine has it (real Windows is where it matters).
  EXPECT_TRUE(win32::AllowMessageFromLowerRights(TrayWindow(), RegisterWindowMessageW(L"TaskbarCreated")));
}

// A shell that has just started may refuse the icon: it is offered again on
// a timer, and the window answers all the while.
TEST_F(TrayHost, AnIconRefusedJustAfterTheShellStartsIsOfferedAgain) {
  ASSERT_TRUE(IconShown());
  ShellForgetsTheIcon();
  ASSERT_FALSE(IconShown());
  addsToRefuse = 3;
  const int addsBefore = Count(NIM_ADD);
  ExplorerRestarted();
  EXPECT_TRUE(PumpUntil([&] { return IconShown(); })) << "the icon never came back";
  EXPECT_EQ(Count(NIM_ADD) - addsBefore, 4) << "three refusals, then the add that worked";
  EXPECT_EQ(addsToRefuse, 0);

  // A shell that never takes it is asked a few times, not for ever.
  ShellForgetsTheIcon();
  addsToRefuse = 1000;
  const int refusedBefore = Count(NIM_ADD);
  ExplorerRestarted();
  const int retries = Platform().NotificationArea().retries;
  EXPECT_TRUE(PumpUntil([&] { return Count(NIM_ADD) - refusedBefore >= 1 + retries; }));
  PumpUntil([] { return false; }, 20 * Platform().NotificationArea().retryMilliseconds);  // no more
  EXPECT_EQ(Count(NIM_ADD) - refusedBefore, 1 + retries);
  EXPECT_TRUE(IsWindowVisible(Form())) << "the window was shown all along";
}

// The icon's host ends while the window is hidden in it and a countdown
// runs: the window comes back, whether the shell was found gone or refused
// a change to the icon; a new shell gets the icon, and the window stays.
TEST_F(TrayHost, AWindowHiddenInTheIconComesBackWhenItsHostGoes) {
  struct Case {
    const char* how;
    std::function<void(TrayHost&)> loseHost;
  };
  const Case cases[] = {
      {"the task bar is gone",
       [](TrayHost& test) {
         test.ShellForgetsTheIcon();
         test.hostPresent = false;
       }},
      {"the icon's change is refused",
       [](TrayHost& test) {
         test.ShellForgetsTheIcon();
         test.refuseModify = true;
         Form1->TrayIcon1->SetHint(u"Velmora 2");
       }},
  };
  for (const Case& c : cases) {
    HideWhileCounting();
    c.loseHost(*this);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(Form()) != FALSE; })) << c.how;
    EXPECT_EQ(Form1->Button1->Caption(), u"停止") << c.how << ": the countdown went on";
    hostPresent = true;
    refuseModify = false;
    const int addsBefore = Count(NIM_ADD);
    ExplorerRestarted();
    EXPECT_TRUE(PumpUntil([&] { return Count(NIM_ADD) > addsBefore && IconShown(); })) << c.how;
    EXPECT_TRUE(IsWindowVisible(Form())) << c.how << ": the window went back into the icon by itself";
    Form1->Button1->Click();  // stopped
  }
}

// A shell that never takes the icon: hiding the window would leave nothing
// to bring it back with, so the hide controls minimise it to the task bar
// instead, and showing it restores it; the countdown goes on throughout.
class NoTrayHost : public TrayHost {
 public:
  NoTrayHost() { addsToRefuse = 1000; }
};

TEST_F(NoTrayHost, TheHideControlsMinimiseTheWindowAndShowingRestoresIt) {
  ASSERT_FALSE(IconShown());
  Form1->SpinEdit3->SetValue(50);
  Form1->Button1->Click();
  const std::function<void()> hides[] = {[] { Form1->Button_SYSICO->Click(); }, [] { Form1->N2->Click(); }};
  for (const auto& hide : hides) {
    hide();
    Pump();
    EXPECT_TRUE(IsWindowVisible(Form()) && IsIconic(Form())) << "hidden where nothing could bring it back";
    Form1->N1->Click();  // as the tray menu's 显示 would
    Pump();
    EXPECT_TRUE(IsWindowVisible(Form()) && !IsIconic(Form())) << "not restored";
  }
  EXPECT_EQ(Form1->Button1->Caption(), u"停止");
  Form1->Button1->Click();

  // Once the icon is there, hiding hides again.
  addsToRefuse = 0;
  ExplorerRestarted();
  ASSERT_TRUE(PumpUntil([&] { return IconShown(); }));
  Form1->Button_SYSICO->Click();
  Pump();
  EXPECT_FALSE(IsWindowVisible(Form()));
  Form1->TrayIcon1->DoubleClick();
  Pump();
  EXPECT_TRUE(IsWindowVisible(Form()) && !IsIconic(Form()));
}

}  // namespace
