// SPDX-License-Identifier: MIT
// The style on the real window: a screenshot of the virtual display, each
// part's colour sampled where that part is drawn and compared with the
// style file's colour for it; without the style, the system's colours.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

#include "controls/Style.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/Os.h"
#include "platform/win32/Painting.h"
#include "platform/win32/Style.h"
#include "platform/win32/TrayIconPeer.h"
#include "tests/win32/ProgramWindow.h"
#include "tests/win32/Screenshot.h"

namespace {

using win32_testing::Screenshot;
using win32_testing::Settle;
using win32_testing::ShownBoxesOfThisThread;
using win32_testing::WindowOf;

// Colours are compared as text so that a failed expectation prints both in the #RRGGBB form.
std::string Hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

RECT Inset(RECT area, int by) {
  // Negative amounts shrink the rectangle on all four sides: 0,0,100,30 inset by 4 becomes
  // 4,4,96,26. The argument is a copy, so the caller's rectangle keeps its size.
  InflateRect(&area, -by, -by);
  return area;
}

RECT SizeOf(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  // The origin is moved to 0,0 and the frame is included, which is the coordinate system that At
  // and Count expect.
  return {0, 0, frame.right - frame.left, frame.bottom - frame.top};
}

// A point of a window to sample, and the part's colour with and without the
// style (the style file's key, the system colour's index; kShadedBySystem
// where the system shades the part itself in colours of its own).
struct Sample {
  const char* part;
  // Both the window and the point are functions, so they are worked out when a test runs through
  // the table, from the handles and sizes of that moment.
  std::function<HWND()> window;
  std::function<POINT(const RECT& size)> at;
  const char* styleColour;
  int systemColour;
};

// A point `x` pixels in from the left edge, halfway down.
std::function<POINT(const RECT&)> FromLeft(int x) {
  return [x](const RECT& size) { return POINT{x, size.bottom / 2}; };
}

// The tab's rectangle in the tab strip's window.
RECT TabRect(int index) {
  HWND tabs = WindowOf(Form1->PageControl1);
  RECT item{};
  // The rectangle is in the strip's client coordinates. The samples use it as an offset from the
  // window's corner, which agrees only while the strip has no frame of its own.
  TabCtrl_GetItemRect(tabs, index, &item);
  return item;
}

COMBOBOXINFO ComboInfo() {
  COMBOBOXINFO info{};
  // GetComboBoxInfo fails unless the structure's size is filled in beforehand.
  info.cbSize = sizeof info;
  GetComboBoxInfo(WindowOf(Form1->ComboBox1), &info);
  return info;
}

// System colour indexes start at 0, so -1 can't be mistaken for one.
constexpr int kShadedBySystem = -1;

// Styled and unstyled tests walk the same table, so a point must hit the named part in both looks.
// Column 0 samples an outer border, while points a few pixels further in lie past the border; keep
// that in mind when moving one.
std::vector<Sample> Samples() {
  auto form = [] { return WindowOf(Form1); };
  auto button2 = [] { return WindowOf(Form1->Button2); };
  auto tabs = [] { return WindowOf(Form1->PageControl1); };
  auto combo = [] { return WindowOf(Form1->ComboBox1); };
  auto upDown = [] { return win32_testing::UpDownOf(WindowOf(Form1->SpinEdit1)); };
  auto statusBar = [] { return WindowOf(Form1->StatusBar1); };
  auto groupBox = [] { return WindowOf(Form1->GroupBox2); };
  auto field = [] { return WindowOf(Form1->SpinEdit2); };
  return {
      {"the window's face", form, [](const RECT& size) { return POINT{size.right - 4, size.bottom - 30}; }, "Window",
       COLOR_BTNFACE},
      {"a button's face", button2, FromLeft(6), "Button", COLOR_BTNFACE},
      {"the active tab", tabs, [](const RECT&) { RECT t = TabRect(0); return POINT{t.left + 2, (t.top + t.bottom) / 2}; },
       "ButtonPressed", COLOR_BTNFACE},
      {"the inactive tab", tabs, [](const RECT&) { RECT t = TabRect(1); return POINT{t.left + 2, (t.top + t.bottom) / 2}; },
       "Button", COLOR_BTNFACE},
      {"the closed list's face", combo,
       [](const RECT& size) { return POINT{ComboInfo().rcItem.left + 2, size.bottom / 2}; }, "Edit", COLOR_WINDOW},
      {"the closed list's arrow button", combo,
       [](const RECT&) { RECT b = ComboInfo().rcButton; return POINT{b.right - 2, b.top + 2}; }, "Button",
       kShadedBySystem},
      {"an up-down arrow's face", upDown, [](const RECT& size) { return POINT{size.right / 2, 3}; }, "Button",
       kShadedBySystem},
      {"the status bar", statusBar, [](const RECT& size) { return POINT{size.right / 2, size.bottom / 2}; },
       "StatusBar", COLOR_BTNFACE},
      {"a group box's frame", groupBox, FromLeft(0), "Border", COLOR_BTNSHADOW},
      {"a field's border", field, FromLeft(0), "Border", COLOR_BTNSHADOW},
      {"a field's inside", field, FromLeft(3), "Edit", COLOR_WINDOW},
  };
}

// The style file in the program's resources, read as the program reads it.
const controls::Style& ShippedStyle() {
  // The style is parsed on the first call and shared by the tests after that. It is loaded through
  // a platform object of its own, so it is available even where the window under test runs on
  // PlatformWithoutStyle. A missing resource or a failed parse both end in an empty style.
  static const controls::Style style = [] {
    win32::Win32Platform platform;
    std::optional<std::string> file = platform.LoadResource(controls::kStyleResourceType, u"AMETHYSTKAMRI");
    std::optional<controls::Style> parsed = file ? controls::ParseStyle(*file) : std::nullopt;
    return parsed ? *parsed : controls::Style{};
  }();
  return style;
}

COLORREF StyleColour(const char* part) {
  auto it = ShippedStyle().colours.find(part);
  // A key that the style file lacks gives CLR_INVALID, so the lookup itself doesn't fail the test.
  return it == ShippedStyle().colours.end() ? CLR_INVALID : win32::FromRgb(it->second);
}

class StyledWindow : public win32_testing::ProgramWindow {
 protected:
  void SetUp() override {
    ProgramWindow::SetUp();
    // With no colours loaded every lookup would miss, so the test stops here; a fatal failure in
    // SetUp keeps the test body from running. The base SetUp comes first because it creates the
    // window.
    ASSERT_FALSE(ShippedStyle().colours.empty());
    Settle();
  }
  static void ExpectColour(const Screenshot& shot, HWND window, POINT at, const char* part, const std::string& what) {
    // This match is exact, unlike the tolerance in Count, so the point must lie on a flat area
    // away from smoothed text.
    EXPECT_EQ(Hex(shot.At(window, at.x, at.y)), Hex(StyleColour(part))) << what << " at " << at.x << "," << at.y;
  }
};

class UnstyledWindow : public win32_testing::ProgramWindow {
 protected:
  UnstyledWindow() : ProgramWindow(false) {}
  void SetUp() override {
    ProgramWindow::SetUp();
    Settle();
  }
};

TEST_F(StyledWindow, EveryPartShowsTheStylesColourForIt) {
  Screenshot shot;
  for (const Sample& sample : Samples()) {
    HWND window = sample.window();
    // UpDownOf returns null when no up-down control has the field as its buddy. The test ends
    // there, since SizeOf would have no rectangle to measure.
    ASSERT_NE(window, nullptr) << sample.part;
    POINT at = sample.at(SizeOf(window));
    ExpectColour(shot, window, at, sample.styleColour, sample.part);
  }
}

TEST_F(StyledWindow, TextAndArrowsAreDrawnInTheirStyleColours) {
  Screenshot shot;
  struct Case {
    const char* part;
    HWND window;
    RECT area;
    const char* colour;
  };
  HWND upDown = win32_testing::UpDownOf(WindowOf(Form1->SpinEdit1));
  // The control is split at half its height, one arrow in each part. A height of 20 gives rows 0
  // to 10 and 10 to 20, and the inset of 2 leaves 2 to 8 and 12 to 18.
  RECT upDownSize = SizeOf(upDown);
  // Inside the frames, so that no edge of another colour counts.
  const Case cases[] = {
      {"a button's caption", WindowOf(Form1->Button2), Inset(SizeOf(WindowOf(Form1->Button2)), 4), "ButtonText"},
      {"the countdown display", WindowOf(Form1->Label1), SizeOf(WindowOf(Form1->Label1)), "WindowText"},
      {"the up arrow", upDown, Inset({0, 0, upDownSize.right, upDownSize.bottom / 2}, 2), "ButtonText"},
      {"the down arrow", upDown, Inset({0, upDownSize.bottom / 2, upDownSize.right, upDownSize.bottom}, 2),
       "ButtonText"},
      {"the list's arrow", WindowOf(Form1->ComboBox1), Inset(ComboInfo().rcButton, 2), "ButtonText"},
      {"the list's text", WindowOf(Form1->ComboBox1), ComboInfo().rcItem, "EditText"},
  };
  // Three pixels are enough, because much of a small smoothed glyph is blended with its background
  // and matches neither colour.
  for (const Case& c : cases) EXPECT_GE(shot.Count(c.window, c.area, StyleColour(c.colour)), 3) << c.part;
}

TEST_F(StyledWindow, ButtonsShowTheirStates) {
  HWND button1 = WindowOf(Form1->Button1);
  HWND button2 = WindowOf(Form1->Button2);
  HWND button3 = WindowOf(Form1->Button3);
  SetFocus(WindowOf(Form1->SpinEdit1));
  Settle();
  {
    Screenshot shot;
    // The default button has one more ring, outside the frame.
    ExpectColour(shot, button1, FromLeft(0)(SizeOf(button1)), "DefaultBorder", "the default button's ring");
    ExpectColour(shot, button1, FromLeft(1)(SizeOf(button1)), "Border", "the default button's frame");
    ExpectColour(shot, button2, FromLeft(0)(SizeOf(button2)), "Border", "another button's frame");
  }
  SetFocus(button2);
  SendMessageW(button3, BM_SETSTATE, TRUE, 0);
  Settle();
  {
    Screenshot shot;
    // The focused button wears the ring while it has the focus.
    ExpectColour(shot, button2, FromLeft(0)(SizeOf(button2)), "DefaultBorder", "the focused button's ring");
    ExpectColour(shot, button1, FromLeft(0)(SizeOf(button1)), "Border", "the default button without the ring");
    ExpectColour(shot, button2, FromLeft(4)(SizeOf(button2)), "Highlight", "the focus mark");
    ExpectColour(shot, button3, FromLeft(6)(SizeOf(button3)), "ButtonPressed", "a pressed button");
  }
  SendMessageW(button3, BM_SETSTATE, FALSE, 0);
  Form1->Button3->SetEnabled(false);
  // The real mouse over a button, near its top edge (clear of its caption).
  RECT frame;
  GetWindowRect(button2, &frame);
  SetCursorPos((frame.left + frame.right) / 2, frame.top + 3);
  Settle();
  {
    Screenshot shot;
    ExpectColour(shot, button3, FromLeft(6)(SizeOf(button3)), "ButtonDisabled", "a disabled button");
    EXPECT_GE(shot.Count(button3, SizeOf(button3), StyleColour("ButtonDisabledText")), 3) << "a disabled caption";
    ExpectColour(shot, button2, FromLeft(6)(SizeOf(button2)), "ButtonHot", "the button under the mouse");
  }
  Form1->Button3->SetEnabled(true);
}

// Pressed, dragged off and let go outside, with the real mouse: the button
// is not left lit, and lights again only under the pointer.
TEST_F(StyledWindow, AButtonPressedAndDraggedOffIsNotLeftLit) {
  Form1->Button3->OnClick = [] {};  // nothing opens, should a release land on it
  HWND button3 = WindowOf(Form1->Button3);
  RECT frame;
  GetWindowRect(button3, &frame);
  const POINT inside{(frame.left + frame.right) / 2, frame.top + 3};
  const POINT outside{frame.left - MulDiv(40, win32::SystemDpi(), 96), frame.top + 3};  // the bare form, no control
  auto faceAfter = [&](const std::function<void()>& move) {
    move();
    Settle();
    return Hex(Screenshot().At(button3, FromLeft(6)(SizeOf(button3)).x, FromLeft(6)(SizeOf(button3)).y));
  };
  // Quickly, as a hand does it, and slowly.
  for (bool quickly : {true, false}) {
    SetCursorPos(inside.x, inside.y);
    Settle();
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    quickly ? win32_testing::Pump() : Settle();
    SetCursorPos(outside.x, outside.y);
    if (quickly) win32_testing::Pump();
    EXPECT_EQ(faceAfter([] { mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0); }), Hex(StyleColour("Button")))
        << "released outside" << (quickly ? " quickly" : " slowly");
  }
  EXPECT_EQ(faceAfter([&] { SetCursorPos(inside.x, inside.y); }), Hex(StyleColour("ButtonHot")));
  EXPECT_EQ(faceAfter([&] { SetCursorPos(outside.x, outside.y); }), Hex(StyleColour("Button")));
}

TEST_F(StyledWindow, TheTabClickedIsDrawnPressed) {
  HWND tabs = WindowOf(Form1->PageControl1);
  RECT about = TabRect(1);
  // With the real mouse, as a user clicks it.
  POINT at{(about.left + about.right) / 2, (about.top + about.bottom) / 2};
  // SetCursorPos takes screen coordinates, while the tab's rectangle is in those of the strip.
  ClientToScreen(tabs, &at);
  SetCursorPos(at.x, at.y);
  // The zeroed events carry no movement, so the click lands wherever the cursor already is. That
  // is why the cursor is placed first.
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, clicks, sizeof clicks[0]);
  // SendInput only queues the events. The message loop in Settle delivers them, so the active page
  // can't be checked before this.
  Settle();
  EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
  Screenshot shot;
  // Both rectangles are read again after the click, so they fit the strip as the screenshot shows
  // it.
  RECT first = TabRect(0);
  RECT second = TabRect(1);
  ExpectColour(shot, tabs, {first.left + 2, (first.top + first.bottom) / 2}, "Button", "the tab left");
  ExpectColour(shot, tabs, {second.left + 2, (second.top + second.bottom) / 2}, "ButtonPressed", "the tab clicked");
}

TEST_F(StyledWindow, TheOpenListHighlightsTheSelectedItem) {
  HWND combo = WindowOf(Form1->ComboBox1);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Settle();
  // The open list is a window of its own, so it is sampled through its own handle and not the
  // combo box's.
  HWND list = ComboInfo().hwndList;
  RECT first{};
  RECT second{};
  SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  RECT frame;
  GetWindowRect(list, &frame);
  // Item rectangles are in client coordinates, but At counts from the window's outer corner. The
  // difference is the list's border: if it is 1 pixel wide, an item starting at 0 is sampled in
  // column 0 + 1 + 1 = 2.
  int dx = origin.x - frame.left;
  int dy = origin.y - frame.top;
  Screenshot shot;
  // The screenshot already holds the open list, so it can be closed before the checks; a failing
  // one then doesn't leave it open. The hidden list window still reports its rectangle, which At
  // needs.
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  ExpectColour(shot, list, {first.left + dx + 1, (first.top + first.bottom) / 2 + dy}, "Highlight", "the selected item");
  ExpectColour(shot, list, {second.left + dx + 1, (second.top + second.bottom) / 2 + dy}, "Edit", "another item");
  RECT firstArea = first;
  OffsetRect(&firstArea, dx, dy);
  EXPECT_GE(shot.Count(list, firstArea, StyleColour("HighlightText")), 3) << "the selected item's text";
}

// The list opens as tall as its items, each one whole: no scroll bar, no
// part of an item cut off, no empty room under the last.
TEST_F(StyledWindow, TheOpenListShowsEveryItemWholeAndNothingMore) {
  HWND combo = WindowOf(Form1->ComboBox1);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Settle();
  HWND list = ComboInfo().hwndList;
  RECT client{};
  GetClientRect(list, &client);
  bool scrolls = (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0 && IsWindowVisible(list);
  auto items = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // Index 0 asks for the height of an item in the list; -1 would ask for that of the closed field.
  auto itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  RECT field{};
  RECT open{};
  GetWindowRect(combo, &field);
  GetWindowRect(list, &open);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  ASSERT_EQ(items, 3);
  EXPECT_FALSE(scrolls);
  // The client area leaves out the list's border, so the heights must agree exactly: three items
  // of 16 pixels need 48.
  EXPECT_EQ(client.bottom, items * itemHeight);
  // Both rectangles are in screen coordinates and a bottom edge is exclusive, so equal values mean
  // that the windows touch with neither gap nor overlap.
  EXPECT_EQ(open.top, field.bottom) << "the list opens right under the field";
  EXPECT_EQ(open.right - open.left, field.right - field.left) << "as wide as the field";
}

TEST_F(StyledWindow, SelectedTextInAFieldIsInTheStylesHighlight) {
  HWND field = WindowOf(Form1->SpinEdit3);
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, 0, -1);
  Settle();
  Screenshot shot;
  RECT inside = Inset(SizeOf(field), 2);
  EXPECT_GE(shot.Count(field, inside, StyleColour("Highlight")), 20) << "the selection's face";
  // Dark text on a light face: smoothing leaves few pixels of its very colour.
  EXPECT_GE(shot.Count(field, inside, StyleColour("HighlightText")), 1) << "the selected text";
  EXPECT_EQ(shot.Count(field, inside, GetSysColor(COLOR_HIGHLIGHT)), 0) << "the system's selection colour shows";
  // Selected by the keyboard too, as a user does, and gone with the focus.
  SendMessageW(field, EM_SETSEL, 0, 0);
  SendMessageW(field, WM_KEYDOWN, VK_SHIFT, 0);
  Settle();
  SetFocus(WindowOf(Form1->ComboBox1));
  Settle();
  Screenshot unfocused;
  EXPECT_EQ(unfocused.Count(field, inside, StyleColour("Highlight")), 0) << "a field without the focus shows no selection";
}

// The mouse over an arrow, a tab and the list lights each; away from them,
// none stays lit.
TEST_F(StyledWindow, ArrowsTabsAndTheListLightUpUnderTheMouse) {
  HWND upDown = win32_testing::UpDownOf(WindowOf(Form1->SpinEdit1));
  HWND tabs = WindowOf(Form1->PageControl1);
  HWND combo = WindowOf(Form1->ComboBox1);
  struct Case {
    const char* part;
    HWND window;
    std::function<POINT()> pointer;  // in the window's client area
    std::function<POINT()> lit;      // the sample, from the window's corner
    std::function<POINT()> other;    // a part that stays unlit
  };
  RECT upDownSize = SizeOf(upDown);
  const Case cases[] = {
      {"the up arrow", upDown, [&] { return POINT{upDownSize.right / 2, upDownSize.bottom / 4}; },
       [] { return POINT{2, 3}; }, [&] { return POINT{2, upDownSize.bottom - 3}; }},
      {"the down arrow", upDown, [&] { return POINT{upDownSize.right / 2, upDownSize.bottom * 3 / 4}; },
       [&] { return POINT{2, upDownSize.bottom - 3}; }, [] { return POINT{2, 3}; }},
      {"an inactive tab", tabs, [] { RECT t = TabRect(1); return POINT{(t.left + t.right) / 2, (t.top + t.bottom) / 2}; },
       [] { RECT t = TabRect(1); return POINT{t.left + 2, (t.top + t.bottom) / 2}; }, nullptr},
      {"the list's arrow button", combo, [] { return POINT{ComboInfo().rcItem.left + 4, ComboInfo().rcItem.bottom / 2}; },
       [] { RECT b = ComboInfo().rcButton; return POINT{b.right - 2, b.top + 2}; }, nullptr},
  };
  for (const Case& c : cases) {
    POINT pointer = c.pointer();
    ClientToScreen(c.window, &pointer);
    SetCursorPos(pointer.x, pointer.y);
    Settle();
    {
      Screenshot shot;
      ExpectColour(shot, c.window, c.lit(), "ButtonHot", std::string(c.part) + " under the mouse");
      if (c.other) ExpectColour(shot, c.window, c.other(), "Button", std::string(c.part) + ": the other arrow");
    }
    RECT form;
    GetWindowRect(Form(), &form);
    SetCursorPos(form.right + 40, form.bottom + 40);
    Settle();
    Screenshot away;
    ExpectColour(away, c.window, c.lit(), "Button", std::string(c.part) + " after the mouse left");
  }

  // An arrow pressed, the mouse dragged off it and released: neither lit nor pressed.
  POINT up{upDownSize.right / 2, upDownSize.bottom / 4};
  ClientToScreen(upDown, &up);
  SetCursorPos(up.x, up.y);
  win32_testing::Pump();
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &press, sizeof press);
  win32_testing::Pump();
  RECT form;
  GetWindowRect(Form(), &form);
  SetCursorPos(form.right + 40, form.bottom + 40);
  INPUT release = press;
  release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &release, sizeof release);
  Settle();
  Screenshot dragged;
  ExpectColour(dragged, upDown, {2, 3}, "Button", "the up arrow after a press dragged off it");
}

// The tray menu, open in its own loop: sampled with nothing chosen, then
// with the first item chosen by the keyboard.
struct OpenMenu {
  int ticks = 0;
  HWND window = nullptr;
  std::optional<Screenshot> plain;
  std::optional<Screenshot> chosen;
  RECT items[2] = {};
  RECT frame = {};
};
OpenMenu* openMenu = nullptr;

void CALLBACK SampleOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
  OpenMenu& menu = *openMenu;
  ++menu.ticks;
  if (menu.window == nullptr) {
    HWND found = FindWindowW(L"#32768", nullptr);
    if (found != nullptr && IsWindowVisible(found)) menu.window = found;
    if (menu.ticks > 100) EndMenu();
    return;
  }
  if (!menu.plain) {
    auto popup = reinterpret_cast<HMENU>(SendMessageW(menu.window, MN_GETHMENU, 0, 0));
    for (int i = 0; i < 2; ++i) GetMenuItemRect(nullptr, popup, static_cast<UINT>(i), &menu.items[i]);
    GetWindowRect(menu.window, &menu.frame);
    menu.plain.emplace();
    PostMessageW(menu.window, WM_KEYDOWN, VK_DOWN, 0);
  } else if (!menu.chosen) {
    menu.chosen.emplace();
    EndMenu();
  }
}

TEST_F(StyledWindow, TheTrayMenuIsDrawnInTheStyle) {
  OpenMenu menu;
  openMenu = &menu;
  UINT_PTR timer = SetTimer(nullptr, 0, 150, SampleOpenMenu);
  SendMessageW(WindowOf(Form1->TrayIcon1), win32::kTrayCallbackMessage, 1, WM_RBUTTONUP);
  KillTimer(nullptr, timer);
  openMenu = nullptr;
  ASSERT_NE(menu.window, nullptr) << "the menu did not open";
  ASSERT_TRUE(menu.plain && menu.chosen);
  // Items' rectangles are on the screen; the menu is closed by now.
  auto face = [](const Screenshot& shot, const RECT& item) {
    return Hex(shot.AtScreen(item.left + 2, (item.top + item.bottom) / 2));
  };
  for (int i = 0; i < 2; ++i) {
    std::string item = "item " + std::to_string(i + 1);
    EXPECT_EQ(face(*menu.plain, menu.items[i]), Hex(StyleColour("Window"))) << item << " unchosen";
    EXPECT_GE(menu.plain->CountOnScreen(menu.items[i], StyleColour("WindowText")), 3) << item << "'s text";
  }
  EXPECT_EQ(face(*menu.chosen, menu.items[0]), Hex(StyleColour("Highlight"))) << "the chosen item";
  // Dark text on a light face: smoothing leaves few pixels of its very colour.
  EXPECT_GE(menu.chosen->CountOnScreen(menu.items[0], StyleColour("HighlightText")), 1) << "its text";
  EXPECT_EQ(menu.chosen->CountOnScreen(menu.items[0], GetSysColor(COLOR_HIGHLIGHT)), 0) << "the system's highlight";
  EXPECT_EQ(face(*menu.chosen, menu.items[1]), Hex(StyleColour("Window"))) << "the item after it";
  // Its frame: the style's border, then the menu's face up to the items.
  const RECT& frame = menu.frame;
  const LONG middle = (frame.top + frame.bottom) / 2;
  EXPECT_EQ(Hex(menu.chosen->AtScreen(frame.left, middle)), Hex(StyleColour("Border"))) << "the frame's edge";
  EXPECT_EQ(Hex(menu.chosen->AtScreen(frame.right - 1, middle)), Hex(StyleColour("Border"))) << "the frame's edge";
  for (LONG x = frame.left + 1; x < menu.items[1].left; ++x) {
    EXPECT_EQ(Hex(menu.chosen->AtScreen(x, middle)), Hex(StyleColour("Window"))) << "inside the frame, " << x - frame.left;
  }
}

// The program's error box, shown over the form as a refused power action
// shows it, looked at once it has painted and then closed with a key as a
// user closes it. All it saw is kept for the test to check afterwards.
struct SeenBox {
  HWND window = nullptr;
  HWND owner = nullptr;
  bool ownerDisabled = false;
  std::wstring title;
  std::wstring text;
  LONG buttonType = 0;
  RECT client{};      // on the screen
  RECT textArea{};    // the text's control, on the screen
  RECT buttonArea{};  // the OK button, on the screen
  std::optional<Screenshot> shot;
  bool closedByKey = true;
};

struct BoxVisit {
  WPARAM key;
  SeenBox seen;
  int ticksSinceShot = 0;
};
BoxVisit* boxVisit = nullptr;

RECT ScreenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void CALLBACK LookAtBox(HWND, UINT, UINT_PTR, DWORD) {
  BoxVisit& visit = *boxVisit;
  SeenBox& seen = visit.seen;
  if (seen.window == nullptr) {
    const std::vector<HWND> boxes = ShownBoxesOfThisThread();
    if (!boxes.empty()) seen.window = boxes.front();
    return;  // the next tick, once it has painted
  }
  if (!seen.shot) {
    HWND box = seen.window;
    wchar_t buffer[256] = {};
    GetWindowTextW(box, buffer, 256);
    seen.title = buffer;
    GetDlgItemTextW(box, 0xFFFF, buffer, 256);
    seen.text = buffer;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownerDisabled = seen.owner != nullptr && !IsWindowEnabled(seen.owner);
    seen.buttonType = GetWindowLongW(GetDlgItem(box, IDOK), GWL_STYLE) & BS_TYPEMASK;
    GetClientRect(box, &seen.client);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&seen.client), 2);
    seen.textArea = ScreenRect(GetDlgItem(box, 0xFFFF));
    seen.buttonArea = ScreenRect(GetDlgItem(box, IDOK));
    seen.shot.emplace();
    // The key goes where a user's would: to the focused control, through
    // the box's own loop.
    PostMessageW(GetFocus(), WM_KEYDOWN, visit.key, 0);
    PostMessageW(GetFocus(), WM_KEYUP, visit.key, 0);
    return;
  }
  if (++visit.ticksSinceShot > 20 && IsWindow(seen.window)) {
    seen.closedByKey = false;  // never left hanging: the test fails, and goes on
    PostMessageW(seen.window, WM_COMMAND, IDOK, 0);
  }
}

SeenBox ShowErrorBoxAndPress(HWND owner, WPARAM key) {
  BoxVisit visit{key, {}};
  boxVisit = &visit;
  UINT_PTR timer = SetTimer(nullptr, 0, 150, LookAtBox);
  win32::Win32Os().ShowErrorBox(reinterpret_cast<os::WindowHandle>(owner), u"Velmora",
                                u"关闭计算机没有完成：Call to PowerOff failed: Permission denied");
  KillTimer(nullptr, timer);
  boxVisit = nullptr;
  return visit.seen;
}

// The parts of the box to sample, on the screen: its bare face (left of
// the button), the text's background and the button's face.
struct BoxPoints {
  POINT face;
  POINT textBackground;
  POINT buttonFace;
};
BoxPoints PointsOf(const SeenBox& box) {
  return {{box.buttonArea.left - 6, box.buttonArea.bottom - 2},
          {box.textArea.right - 2, box.textArea.bottom - 1},
          {box.buttonArea.left + 6, (box.buttonArea.top + box.buttonArea.bottom) / 2}};
}

void ExpectTheSystemsBox(const SeenBox& box, HWND form, const std::string& what) {
  EXPECT_EQ(box.title, L"Velmora") << what;
  EXPECT_EQ(box.text, L"关闭计算机没有完成：Call to PowerOff failed: Permission denied") << what;
  EXPECT_EQ(box.owner, form) << what;
  EXPECT_TRUE(box.ownerDisabled) << what << ": modal to the window";
  EXPECT_TRUE(box.closedByKey) << what << ": the key closes it";
  EXPECT_FALSE(IsWindow(box.window)) << what;
}

TEST_F(StyledWindow, TheErrorBoxIsTheSystemsBoxInTheStyle) {
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    const std::string what = key == VK_RETURN ? "closed by Enter" : "closed by Esc";
    SeenBox box = ShowErrorBoxAndPress(Form(), key);
    ASSERT_TRUE(box.shot) << what << ": no box was seen";
    ExpectTheSystemsBox(box, Form(), what);
    EXPECT_EQ(box.buttonType, BS_OWNERDRAW) << what;
    const BoxPoints at = PointsOf(box);
    const Screenshot& shot = *box.shot;
    EXPECT_EQ(Hex(shot.AtScreen(at.face.x, at.face.y)), Hex(StyleColour("Window"))) << what << ": the face";
    EXPECT_EQ(Hex(shot.AtScreen(at.textBackground.x, at.textBackground.y)), Hex(StyleColour("Window")))
        << what << ": behind the text";
    EXPECT_GE(shot.CountOnScreen(box.textArea, StyleColour("WindowText")), 3) << what << ": the text";
    EXPECT_EQ(Hex(shot.AtScreen(at.buttonFace.x, at.buttonFace.y)), Hex(StyleColour("Button")))
        << what << ": the button's face";
    EXPECT_EQ(Hex(shot.AtScreen(box.buttonArea.left, at.buttonFace.y)), Hex(StyleColour("DefaultBorder")))
        << what << ": the ring of the button Enter presses";
    EXPECT_GE(shot.CountOnScreen(Inset(box.buttonArea, 5), StyleColour("ButtonText")), 3) << what << ": its caption";
    // Below the text, left of the button: face alone, no panel of the system's.
    const RECT bare{box.client.left, box.textArea.bottom, box.buttonArea.left, box.client.bottom};
    EXPECT_EQ(shot.CountOnScreen(bare, StyleColour("Window")), (bare.right - bare.left) * (bare.bottom - bare.top))
        << what << ": the face below the text";
  }
}

TEST_F(UnstyledWindow, WithoutTheStyleTheErrorBoxIsTheSystemsOwn) {
  SeenBox box = ShowErrorBoxAndPress(Form(), VK_RETURN);
  ASSERT_TRUE(box.shot) << "no box was seen";
  ExpectTheSystemsBox(box, Form(), "unstyled");
  EXPECT_EQ(box.buttonType, BS_DEFPUSHBUTTON);
  const BoxPoints at = PointsOf(box);
  EXPECT_EQ(Hex(box.shot->AtScreen(at.face.x, at.face.y)), Hex(GetSysColor(COLOR_BTNFACE))) << "the face";
  EXPECT_EQ(Hex(box.shot->AtScreen(at.buttonFace.x, at.buttonFace.y)), Hex(GetSysColor(COLOR_BTNFACE)))
      << "the button's face";
  EXPECT_GE(box.shot->CountOnScreen(box.textArea, GetSysColor(COLOR_WINDOWTEXT)), 3) << "the text";
}

TEST_F(UnstyledWindow, WithoutTheStyleTheBoxSaysSoAndEveryPartHasTheSystemsColour) {
  ASSERT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_EQ(ErrorBoxes()[0], L"Style 'Amethyst Kamri' not found");
  Screenshot shot;
  for (const Sample& sample : Samples()) {
    HWND window = sample.window();
    ASSERT_NE(window, nullptr) << sample.part;
    POINT at = sample.at(SizeOf(window));
    std::string shown = Hex(shot.At(window, at.x, at.y));
    if (sample.systemColour == kShadedBySystem) {
      EXPECT_NE(shown, Hex(StyleColour(sample.styleColour))) << sample.part << " at " << at.x << "," << at.y;
    } else {
      EXPECT_EQ(shown, Hex(GetSysColor(sample.systemColour))) << sample.part << " at " << at.x << "," << at.y;
    }
  }
  EXPECT_GE(shot.Count(WindowOf(Form1->Button2), SizeOf(WindowOf(Form1->Button2)), GetSysColor(COLOR_BTNTEXT)), 3);
  // The controls are the plain native ones, as the system draws them, and
  // the default style is on the button Enter presses: the focused one, else
  // Button1.
  auto type = [](const controls::Button* button) { return GetWindowLongW(WindowOf(button), GWL_STYLE) & BS_TYPEMASK; };
  SetFocus(WindowOf(Form1->SpinEdit1));
  win32_testing::Pump();
  EXPECT_EQ(type(Form1->Button1), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(Form1->Button2), BS_PUSHBUTTON);
  SetFocus(WindowOf(Form1->Button2));
  win32_testing::Pump();
  EXPECT_EQ(type(Form1->Button1), BS_PUSHBUTTON);
  EXPECT_EQ(type(Form1->Button2), BS_DEFPUSHBUTTON);
  EXPECT_FALSE(GetWindowLongW(WindowOf(Form1->ComboBox1), GWL_STYLE) & CBS_OWNERDRAWFIXED);
}

TEST_F(StyledWindow, StyledButtonsAndListItemsAreOwnerDrawnNativeControls) {
  for (const controls::Button* button : {Form1->Button1, Form1->Button2}) {
    HWND window = WindowOf(button);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    EXPECT_EQ(std::wstring(className), L"Button");
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  }
  EXPECT_TRUE(GetWindowLongW(WindowOf(Form1->ComboBox1), GWL_STYLE) & CBS_OWNERDRAWFIXED);
  // An owner-drawn combo box keeps its items' text only with this style; without it the box would
  // store bare item data.
  EXPECT_TRUE(GetWindowLongW(WindowOf(Form1->ComboBox1), GWL_STYLE) & CBS_HASSTRINGS);

  // The space bar still presses the focused button.
  HWND start = WindowOf(Form1->Button1);
  SetFocus(start);
  SendMessageW(start, WM_KEYDOWN, VK_SPACE, 0);
  // A native button goes down with the key and reports its click when the key comes up, so both
  // messages are needed. The changed caption below shows that the click reached the program.
  SendMessageW(start, WM_KEYUP, VK_SPACE, 0);
  win32_testing::Pump();
  EXPECT_EQ(Form1->Button1->Caption(), u"停止");
  Form1->Button1->Click();
}

// The style's list of parts is what the Windows palette reads: each listed
// part, given a colour of its own, colours its own field, in the list's order.
TEST(StylePalette, EachListedPartColoursItsOwnField) {
  constexpr std::size_t kParts = std::size(controls::kStyleColours);
  static_assert(sizeof(win32::Palette) == kParts * sizeof(COLORREF), "one palette field a listed part");
  controls::Style style{u"Parts", {}};
  for (std::size_t i = 0; i < kParts; ++i) {
    const auto rgb = 0x102030u + 0x010101u * static_cast<std::uint32_t>(i);
    style.colours[controls::kStyleColours[i].key] = controls::RgbColour{rgb};
  }
  const win32::Palette palette = win32::PaletteOf(style);
  std::array<COLORREF, kParts> fields{};
  std::memcpy(fields.data(), &palette, sizeof palette);
  for (std::size_t i = 0; i < kParts; ++i) {
    EXPECT_EQ(Hex(fields[i]), Hex(win32::FromRgb(style.colours[controls::kStyleColours[i].key])))
        << controls::kStyleColours[i].key;
  }
}

}  // namespace
