// SPDX-License-Identifier: MIT
// The main window on the native peers, under Wine in a virtual display:
// created as the main block creates it, driven with real window messages.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/Application.h"
#include "platform/win32/Accessibility.h"
#include "platform/win32/Application.h"
#include "platform/win32/ControlPeer.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/FormPeer.h"
#include "platform/win32/TrayIconPeer.h"
#include "platform/win32/Platform.h"
#include "platform/win32/WideText.h"
#include "shell/Unit_Function.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"

namespace {

HWND WindowOf(const controls::Component* component) {
  return reinterpret_cast<HWND>(component->Peer() != nullptr ? component->Peer()->Handle() : os::kNoWindow);
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

// The state of a window's client object as the system's own object reports it.
LONG SystemStateOf(HWND window) {
  win32::ComPtr<IAccessible> standard;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), standard.Out()))) return -1;
  win32::Variant self = win32::Variant::Int(CHILDID_SELF);
  win32::Variant state;
  if (FAILED(standard->get_accState(self.Value(), state.Get())) || state.Get()->vt != VT_I4) return -1;
  return state.Get()->lVal;
}

// What a state server answers, asked as the annotation service asks it: the
// state, or none where the system's stands.
std::optional<LONG> AnsweredState(IAccPropServer* server, const MSAAPROPID& property = PROPID_ACC_STATE) {
  win32::Variant value;
  BOOL has = TRUE;
  if (server == nullptr || FAILED(server->GetPropValue(nullptr, 0, property, value.Get(), &has)) || !has) {
    return std::nullopt;
  }
  EXPECT_EQ(value.Get()->vt, VT_I4);
  return value.Get()->lVal;
}

class Win32Window : public ::testing::Test {
 protected:
  win32::Win32Platform platform;
  std::unique_ptr<controls::Application> application;

  void SetUp() override {
    application = std::make_unique<controls::Application>(platform);
    ui::StartProgram(*application);
    Form1->Show();
    Pump();
  }
  void TearDown() override {
    ui::EndProgram(*application);
    application.reset();
  }

  HWND Form() const { return WindowOf(Form1); }
  int Scaled(int pixels) const { return MulDiv(pixels, win32::SystemDpi(), 96); }

  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // A key pressed in the focused window, through the message loop's steps.
  void PressKey(WPARAM key) {
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!win32::HandledBeforeDispatch(message, Form1)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Pump();
  }
  // Holds a key down (or lets it go) as the keyboard state the message loop reads.
  static void SetKeyState(int key, bool down) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // The component whose window has the focus.
  controls::Component* Focused() const {
    HWND focus = GetFocus();
    for (const auto& component : Form1->Components()) {
      if (WindowOf(component.get()) == focus) return component.get();
    }
    return nullptr;
  }
};

TEST_F(Win32Window, IsBuiltAsDescribedAtTheSystemDpi) {
  HWND form = Form();
  EXPECT_EQ(TextOf(form), L"Velmora1.0.20140808");
  LONG style = GetWindowLongW(form, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_MINIMIZEBOX | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX),
            WS_CAPTION | WS_MINIMIZEBOX);
  RECT client;
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, Scaled(338));
  EXPECT_EQ(client.bottom, Scaled(295));

  RECT button;
  GetWindowRect(WindowOf(Form1->Button2), &button);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(button.left, Scaled(166));
  EXPECT_EQ(button.top, Scaled(245));
  EXPECT_EQ(button.right - button.left, Scaled(75));

  HWND tabs = WindowOf(Form1->PageControl1);
  EXPECT_TRUE(GetWindowLongW(tabs, GWL_STYLE) & TCS_BUTTONS);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(GetWindowLongW(WindowOf(Form1->ComboBox1), GWL_STYLE) & CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageW(WindowOf(Form1->ComboBox1), CB_GETCOUNT, 0, 0), 3);
}

TEST_F(Win32Window, EveryControlHasItsDescribedFontSetExplicitly) {
  struct Case {
    const controls::Component* component;
    const wchar_t* face;
    int height;
    bool bold;
  };
  const Case cases[] = {
      {Form1->Button1, L"宋体", -12, false},  {Form1->SpinEdit1, L"宋体", -12, false},
      {Form1->Label1, L"微软雅黑", -29, true}, {Form1->ComboBox1, L"宋体", -14, false},
      {Form1->Label2, L"宋体", -16, true},    {Form1->PageControl1, L"宋体", -12, false},
  };
  for (const Case& c : cases) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(WindowOf(c.component), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr) << text::ToUtf8(c.component->Name());
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    EXPECT_EQ(std::wstring(description.lfFaceName), c.face) << text::ToUtf8(c.component->Name());
    EXPECT_EQ(description.lfHeight, Scaled(c.height)) << text::ToUtf8(c.component->Name());
    EXPECT_EQ(description.lfWeight >= FW_BOLD, c.bold) << text::ToUtf8(c.component->Name());
  }
}

// The same round as the Linux build's: the page control's tabs are a stop
// between 托盘 and the page's controls, forwards and backwards, and on the
// other page its controls are passed over.
TEST_F(Win32Window, TabAndShiftTabWalkTheControlsInTabOrder) {
  SetFocus(WindowOf(Form1->Button_SYSICO));
  Pump();
  auto walk = [this](bool forward, int steps) {
    std::vector<std::string> names;
    for (int i = 0; i < steps; ++i) {
      if (!forward) SetKeyState(VK_SHIFT, true);
      PressKey(VK_TAB);
      if (!forward) SetKeyState(VK_SHIFT, false);
      controls::Component* focused = Focused();
      names.push_back(focused != nullptr ? text::ToUtf8(focused->Name()) : "(none)");
      EXPECT_EQ(Form1->ActiveControl(), focused);
    }
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(walk(true, 9), (Names{"PageControl1", "Button1", "SpinEdit1", "SpinEdit2", "SpinEdit3", "ComboBox1",
                                  "Button2", "Button3", "Button_SYSICO"}));
  EXPECT_EQ(walk(false, 9), (Names{"Button3", "Button2", "ComboBox1", "SpinEdit3", "SpinEdit2", "SpinEdit1", "Button1",
                                   "PageControl1", "Button_SYSICO"}));
  Form1->PageControl1->SetActivePage(Form1->TabSheet2);
  // The 关于 page's address is a stop, for a screen reader to read it.
  EXPECT_EQ(walk(true, 5), (Names{"PageControl1", "Label2", "Button2", "Button3", "Button_SYSICO"}));
  // Entered with Tab, a field has its text chosen, as the dialog manager does.
  Form1->PageControl1->SetActivePage(Form1->TabSheet1);
  Form1->Button1->SetFocus();
  PressKey(VK_TAB);
  DWORD start = 1, end = 0;
  SendMessageW(WindowOf(Form1->SpinEdit1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);  // "0"
}

TEST_F(Win32Window, TypedTextStaysAsTypedUntilTheFocusLeavesTheField) {
  HWND hours = WindowOf(Form1->SpinEdit1);
  SetFocus(hours);
  SetWindowTextW(hours, L"-5");
  Pump();
  EXPECT_EQ(Form1->SpinEdit1->Text(), u"-5");
  EXPECT_EQ(TextOf(hours), L"-5");

  SetFocus(WindowOf(Form1->SpinEdit2));
  Pump();
  EXPECT_EQ(Form1->SpinEdit1->Text(), u"0");
  EXPECT_EQ(TextOf(hours), L"0");
}

TEST_F(Win32Window, TheArrowKeysStepTheFieldWithinItsRange) {
  struct Case {
    const wchar_t* typed;
    WPARAM key;
    const wchar_t* shown;
  };
  const Case cases[] = {{L"60", VK_UP, L"60"}, {L"60", VK_DOWN, L"59"}, {L"-7", VK_UP, L"0"}, {L"x", VK_UP, L"1"}};
  HWND seconds = WindowOf(Form1->SpinEdit3);
  for (const Case& c : cases) {
    SetFocus(seconds);
    SetWindowTextW(seconds, c.typed);
    PressKey(c.key);
    EXPECT_EQ(TextOf(seconds), c.shown) << "typed " << text::ToUtf8(win32::FromWide(c.typed));
    EXPECT_EQ(GetFocus(), seconds);
  }
}

TEST_F(Win32Window, EnterInATimeFieldPressesTheStartButtonAndTheFocusStays) {
  HWND minutes = WindowOf(Form1->SpinEdit2);
  SetFocus(minutes);
  SetWindowTextW(minutes, L"-3");
  PressKey(VK_RETURN);
  EXPECT_EQ(Form1->Button1->Caption(), u"停止");
  EXPECT_EQ(TextOf(WindowOf(Form1->Button1)), L"停止");
  EXPECT_TRUE(Form1->Timer1->Enabled());
  EXPECT_EQ(GetFocus(), minutes);
  EXPECT_EQ(TextOf(minutes), L"-3");
  Form1->Button1->Click();
}

std::vector<HWND> stateChanges;
void CALLBACK RecordStateChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) stateChanges.push_back(window);
}

// Enter through the dialog manager: a focused push button presses itself
// and tells the dialog manager it is the default; from the fields, the list
// and the tabs Enter presses Button1 while its page shows, and on the 关于
// page nothing; the focus never moves. A screen reader is told the same:
// the button's state server (which Wine never asks: it keeps no
// annotations) reads the button Enter presses, and only it, as the default,
// every other bit the system's own; where the default moves, the state
// change of the button it left and of the one it went to is told.
TEST_F(Win32Window, EnterPressesTheFocusedButtonElseTheDefaultOneInSight) {
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr,
                                       &RecordStateChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  // Out-of-context events arrive as messages to this thread.
  auto stateChangeTold = [](HWND window) {
    DWORD start = GetTickCount();
    auto told = [window] { return std::find(stateChanges.begin(), stateChanges.end(), window) != stateChanges.end(); };
    while (!told() && GetTickCount() - start < 1000) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      Pump();
    }
    return told();
  };
  controls::Button* buttons[] = {Form1->Button_SYSICO, Form1->Button1, Form1->Button2, Form1->Button3};
  std::string pressed;
  for (controls::Button* button : buttons) {
    button->OnClick = [&pressed, button] { pressed = text::ToUtf8(button->Name()); };
  }
  struct Case {
    controls::Control* focus;
    controls::TabSheet* page;
    const char* pressed;
  };
  const Case cases[] = {
      {Form1->Button_SYSICO, Form1->TabSheet1, "Button_SYSICO"}, {Form1->Button1, Form1->TabSheet1, "Button1"},
      {Form1->Button2, Form1->TabSheet1, "Button2"},             {Form1->Button3, Form1->TabSheet1, "Button3"},
      {Form1->SpinEdit1, Form1->TabSheet1, "Button1"},           {Form1->SpinEdit2, Form1->TabSheet1, "Button1"},
      {Form1->SpinEdit3, Form1->TabSheet1, "Button1"},           {Form1->ComboBox1, Form1->TabSheet1, "Button1"},
      {Form1->PageControl1, Form1->TabSheet1, "Button1"},        {Form1->PageControl1, Form1->TabSheet2, ""},
      {Form1->Button3, Form1->TabSheet2, "Button3"},
  };
  const int button1Id = GetDlgCtrlID(WindowOf(Form1->Button1));
  for (const Case& c : cases) {
    const std::string what = text::ToUtf8(c.focus->Name()) + " on " + text::ToUtf8(c.page->Name());
    const controls::Button* before = Form1->EnterButton();
    stateChanges.clear();
    Form1->PageControl1->SetActivePage(c.page);
    SetFocus(WindowOf(c.focus));
    Pump();
    ASSERT_EQ(Form1->ActiveControl(), c.focus) << what;
    for (controls::Button* button : buttons) {
      const std::string name = text::ToUtf8(button->Name());
      const bool isDefault = name == c.pressed;
      LRESULT code = SendMessageW(WindowOf(button), WM_GETDLGCODE, 0, 0);
      // The button Enter presses, and only that one, says it is the default.
      EXPECT_EQ((code & DLGC_DEFPUSHBUTTON) != 0, isDefault) << what << ": " << name;
      EXPECT_EQ((code & DLGC_UNDEFPUSHBUTTON) != 0, (code & DLGC_DEFPUSHBUTTON) == 0) << what;
      auto* peer = dynamic_cast<win32::ControlPeer*>(button->Peer());
      ASSERT_NE(peer, nullptr);
      ASSERT_NE(peer->AccessibleStateServer(), nullptr) << name;
      const LONG system = SystemStateOf(WindowOf(button));
      ASSERT_NE(system, -1) << "the system reports no state of " << name;
      EXPECT_EQ((system & STATE_SYSTEM_FOCUSED) != 0, button == c.focus) << what << ": " << name;
      const std::optional<LONG> read = AnsweredState(peer->AccessibleStateServer());
      EXPECT_EQ(read, isDefault ? std::optional<LONG>(system | STATE_SYSTEM_DEFAULT) : std::nullopt)
          << what << ": " << name;
      if ((before == button) != isDefault) {
        EXPECT_TRUE(stateChangeTold(WindowOf(button))) << what << ": the state change of " << name << " is not told";
      }
    }
    LRESULT defaultId = SendMessageW(Form(), DM_GETDEFID, 0, 0);
    if (c.page == Form1->TabSheet1) {
      EXPECT_EQ(defaultId, MAKELRESULT(button1Id, DC_HASDEFID)) << what;
    } else {
      EXPECT_NE(HIWORD(defaultId), DC_HASDEFID) << what;
    }
    pressed.clear();
    PressKey(VK_RETURN);
    EXPECT_EQ(pressed, c.pressed) << what;
    EXPECT_EQ(GetFocus(), WindowOf(c.focus)) << what;
  }
  // The dialog manager moving the default style keeps the button ours.
  HWND button1 = WindowOf(Form1->Button1);
  SendMessageW(button1, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongW(button1, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  UnhookWinEvent(hook);
}

// A state server adds its bits to whatever the system reports (hidden,
// unavailable, focusable) and adds nothing where it has none, nor to another
// property; once its owner is gone it answers that it is not connected, and
// the last reference to it is the one a client took.
TEST(AddedState, AddsItsBitsToTheSystemsStateAndLetsGoWithItsOwner) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  HWND probe = CreateWindowExW(0, L"BUTTON", L"probe", WS_POPUP | WS_TABSTOP, 0, 0, 40, 20, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(probe, nullptr);
  LONG added = 0;
  auto state = std::make_unique<win32::AddedState>(probe, [&added] { return added; });
  struct Case {
    bool shown;
    bool enabled;
    LONG added;
    LONG systemBit;  // a bit the system's state must have
  };
  const Case cases[] = {
      {false, true, STATE_SYSTEM_DEFAULT, STATE_SYSTEM_INVISIBLE},
      {true, false, STATE_SYSTEM_DEFAULT, STATE_SYSTEM_UNAVAILABLE},
      {true, true, STATE_SYSTEM_DEFAULT, STATE_SYSTEM_FOCUSABLE},
      {true, true, 0, STATE_SYSTEM_FOCUSABLE},
  };
  for (const Case& c : cases) {
    ShowWindow(probe, c.shown ? SW_SHOWNA : SW_HIDE);
    EnableWindow(probe, c.enabled ? TRUE : FALSE);
    added = c.added;
    const LONG system = SystemStateOf(probe);
    const std::string what = std::string(c.shown ? "shown" : "hidden") + (c.enabled ? ", enabled" : ", disabled") +
                             (c.added != 0 ? ", default" : "");
    EXPECT_NE(system & c.systemBit, 0) << what << ": the system reports " << system;
    EXPECT_EQ(AnsweredState(state->Server()), c.added != 0 ? std::optional<LONG>(system | c.added) : std::nullopt)
        << what;
    EXPECT_EQ(AnsweredState(state->Server(), PROPID_ACC_NAME), std::nullopt) << what;
  }
  IAccPropServer* client = state->Server();
  client->AddRef();
  state.reset();
  win32::Variant value;
  BOOL has = TRUE;
  EXPECT_EQ(client->GetPropValue(nullptr, 0, PROPID_ACC_STATE, value.Get(), &has), CO_E_OBJNOTCONNECTED);
  EXPECT_FALSE(has);
  EXPECT_EQ(client->Release(), 0u);
  DestroyWindow(probe);
  CoUninitialize();
}

TEST_F(Win32Window, HidingTheApplicationWindowMakesItAHiddenToolWindow) {
  HWND applicationWindow = reinterpret_cast<HWND>(controls::TheApplication->Handle());
  ASSERT_NE(applicationWindow, Form());
  shell::HideApplicationWindow();
  EXPECT_FALSE(IsWindowVisible(applicationWindow));
  EXPECT_TRUE(GetWindowLongW(applicationWindow, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(IsWindowVisible(Form()));
}

TEST_F(Win32Window, ADoubleClickOnTheTrayIconWithAnyButtonRaisesTheEvent) {
  int doubleClicks = 0;
  Form1->TrayIcon1->OnDblClick = [&] { ++doubleClicks; };
  HWND tray = WindowOf(Form1->TrayIcon1);
  for (UINT message : {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_LBUTTONUP, WM_MOUSEMOVE}) {
    SendMessageW(tray, win32::kTrayCallbackMessage, 1, static_cast<LPARAM>(message));
  }
  EXPECT_EQ(doubleClicks, 3);
}

// A restarted Explorer knows none of the old icons and says so to every
// top-level window with "TaskbarCreated"; a tray host appearing later does
// the same. The icon must come back by itself.
TEST_F(Win32Window, TheTrayIconComesBackWhenTheNotificationAreaIsRemade) {
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = WindowOf(Form1->TrayIcon1);
  icon.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon)) << "the icon is not there at start";
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &icon));
  ASSERT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &icon));

  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  Pump();

  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon)) << "the icon was not added again";
}

TEST_F(Win32Window, TheTimerTicksOnlyWhileEnabled) {
  int ticks = 0;
  Form1->Timer1->OnTimer = [&] { ++ticks; };
  auto pumpFor = [](DWORD milliseconds, const std::function<bool()>& done) {
    DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < milliseconds) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      Pump();
    }
  };
  Form1->Timer1->SetEnabled(true);
  pumpFor(5000, [&] { return ticks > 0; });
  EXPECT_GE(ticks, 1);
  Form1->Timer1->SetEnabled(false);
  int stoppedAt = ticks;
  pumpFor(1500, [] { return false; });
  EXPECT_EQ(ticks, stoppedAt);
}

// What a screen reader reads of a window's client object: its name or its
// value; `missing` where it reports none.
std::wstring ClientObjectText(HWND window, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*),
                              const wchar_t* missing) {
  win32::ComPtr<IAccessible> accessible;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), accessible.Out()))) {
    return L"(no accessible object)";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if ((accessible.Get()->*read)(self, &text) != S_OK || text == nullptr) return missing;
  std::wstring result(text, SysStringLen(text));
  SysFreeString(text);
  return result;
}
std::wstring AccessibleNameOf(HWND window) { return ClientObjectText(window, &IAccessible::get_accName, L""); }
std::wstring AccessibleValueOf(HWND window) {
  return ClientObjectText(window, &IAccessible::get_accValue, L"(no value)");
}

// Whether this system keeps the names given by dynamic annotation: Wine 8
// creates the annotation service but answers E_NOTIMPL to SetHwndPropStr.
bool SystemKeepsAnnotatedNames() {
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  win32::Annotation name(probe, PROPID_ACC_NAME);
  bool kept = name.Set(u"probe") && AccessibleNameOf(probe) == L"probe";
  name.Set(u"");
  DestroyWindow(probe);
  return kept;
}

TEST_F(Win32Window, AScreenReaderReadsTheNamesOfTheControls) {
  struct Case {
    const controls::Component* component;
    const wchar_t* name;
    bool annotated;  // given by dynamic annotation, not the control's own text
  };
  const Case cases[] = {
      {Form1->Button1, L"开始", false},     {Form1->Button_SYSICO, L"托盘", false},
      {Form1->Button2, L"退出", false},     {Form1->Button3, L"更新", false},
      {Form1->SpinEdit1, L"小时", true},    {Form1->SpinEdit2, L"分钟", true},
      {Form1->SpinEdit3, L"秒", true},      {Form1->ComboBox1, L"操作", true},
      {Form1->Label1, L"剩余时间 00:00:00", true},
  };
  const bool annotations = SystemKeepsAnnotatedNames();
  if (!annotations) std::printf("note: this system keeps no annotated names; the fields, list and display are not read\n");
  for (const Case& c : cases) {
    const std::wstring name = AccessibleNameOf(WindowOf(c.component));
    std::printf("read: %s = %s\n", text::ToUtf8(c.component->Name()).c_str(),
                text::ToUtf8(win32::FromWide(name)).c_str());
    if (c.annotated && !annotations) continue;
    EXPECT_EQ(name, c.name) << text::ToUtf8(c.component->Name());
  }
  // The window shows what it always showed.
  EXPECT_EQ(TextOf(WindowOf(Form1->Label1)), L"00:00:00");
  EXPECT_EQ(TextOf(WindowOf(Form1->SpinEdit3)), L"60");
}

std::vector<HWND> nameChanges;
std::vector<HWND> valueChanges;
std::vector<HWND> liveRegionChanges;
void CALLBACK RecordChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
  if (event == EVENT_OBJECT_NAMECHANGE) nameChanges.push_back(window);
  if (event == EVENT_OBJECT_VALUECHANGE) valueChanges.push_back(window);
  if (event == 0x8019) liveRegionChanges.push_back(window);  // EVENT_OBJECT_LIVEREGIONCHANGED
}

// Where the form's announcements went out: the live region, under Wine,
// which has no UI Automation notifications.
HWND LiveRegion() {
  auto* form = dynamic_cast<win32::FormPeer*>(Form1->Peer());
  return form != nullptr && form->FormAnnouncer() != nullptr ? form->FormAnnouncer()->LiveRegion() : nullptr;
}

TEST_F(Win32Window, StartTickAndStopTellAScreenReaderOfTheNewNames) {
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, 0x8019, nullptr, &RecordChange,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  // Out-of-context events arrive as messages to this thread.
  auto changesAfter = [&](const std::function<void()>& action) {
    nameChanges.clear();
    valueChanges.clear();
    liveRegionChanges.clear();
    action();
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 300) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      Pump();
    }
    // The system may tell of the same change itself.
    std::vector<HWND> changed = nameChanges;
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
  };
  const HWND button = WindowOf(Form1->Button1);
  const HWND display = WindowOf(Form1->Label1);
  const HWND list = WindowOf(Form1->ComboBox1);
  // The start is said as a live change as well (here the live region's new
  // name; UI Automation's notification where the system has one).
  std::vector<HWND> changed = changesAfter([] { SendMessageW(WindowOf(Form1->Button1), BM_CLICK, 0, 0); });
  ASSERT_NE(LiveRegion(), nullptr);
  EXPECT_EQ(changed, (std::vector{button, LiveRegion()}));
  EXPECT_EQ(liveRegionChanges, std::vector{LiveRegion()});
  EXPECT_EQ(TextOf(LiveRegion()), L"倒计时开始：关闭计算机，60 秒");
  EXPECT_FALSE(IsWindowVisible(LiveRegion())) << "the live region is never seen";
  EXPECT_EQ(changesAfter([] { Form1->Timer1->Deliver(); }), std::vector{display}) << "a tick is not said";
  EXPECT_EQ(TextOf(display), L"00:00:59");
  // The list's value is its action; a new one is told.
  changesAfter([list] {
    SendMessageW(list, CB_SETCURSEL, 2, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  });
  EXPECT_NE(std::find(valueChanges.begin(), valueChanges.end(), list), valueChanges.end());
  EXPECT_EQ(Form1->ComboBox1->Text(), u"重启计算机");
  // Windows' own list reports its text as its value; Wine 8's reports none.
  const std::wstring value = AccessibleValueOf(list);
  if (value == L"(no value)") {
    std::printf("note: this system reports no value of the list\n");
  } else {
    EXPECT_EQ(value, L"重启计算机");
  }
  EXPECT_EQ(changesAfter([] { SendMessageW(WindowOf(Form1->Button1), BM_CLICK, 0, 0); }),
            (std::vector{button, LiveRegion()}));
  EXPECT_EQ(TextOf(LiveRegion()), L"倒计时已停止");
  UnhookWinEvent(hook);
}

TEST_F(Win32Window, CtrlTabAndCtrlShiftTabTurnThePages) {
  SetFocus(WindowOf(Form1->SpinEdit1));
  Pump();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const struct {
    bool shift;
    const controls::TabSheet* page;
  } steps[] = {{false, Form1->TabSheet2}, {false, Form1->TabSheet1}, {true, Form1->TabSheet2}, {true, Form1->TabSheet1}};
  for (const auto& step : steps) {
    keys[VK_CONTROL] = 0x80;
    keys[VK_SHIFT] = step.shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PressKey(VK_TAB);
    EXPECT_EQ(Form1->PageControl1->ActivePage(), step.page);
    EXPECT_EQ(SendMessageW(WindowOf(Form1->PageControl1), TCM_GETCURSEL, 0, 0),
              step.page == Form1->TabSheet1 ? 0 : 1);
    // The field went out of sight with its page: the tabs have the focus.
    EXPECT_EQ(GetFocus(), WindowOf(Form1->PageControl1));
  }
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

}  // namespace
