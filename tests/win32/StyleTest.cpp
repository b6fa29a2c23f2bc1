// SPDX-License-Identifier: MIT
// The style on the real window: a screenshot of the virtual display, each
// part's colour sampled where that part is drawn and compared with the
// style file's colour for it; without the style, the system's colours.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "controls/Style.h"
#include "platform/win32/Painting.h"
#include "tests/win32/ProgramWindow.h"

namespace {

using win32_testing::Settle;
using win32_testing::WindowOf;

// What the display shows, the whole screen, read back through GDI.
class Screenshot {
 public:
  // The whole screen is copied once and kept, so later changes on the display don't show in it.
  // Windows must have finished painting before one of these is made, hence the calls to Settle
  // ahead of it.
  Screenshot() {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the bitmap is one unbroken run of width
    // times height values.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
    // GDI may batch its drawing calls. The bits are read directly, past GDI, so the copy has to be
    // finished first.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // The bits belong to the bitmap and go with it, so they are copied out before the clean-up
    // below.
    pixels_.assign(pixels, pixels + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // A bitmap can't be deleted while it is selected into a device context, so the earlier one
    // goes back in first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  // The colour at a point of a window, counted from its top-left corner
  // (the window's frame included).
  COLORREF At(HWND window, int x, int y) const {
    RECT frame;
    GetWindowRect(window, &frame);
    // The window's position is read now, not when the screenshot was taken, so the window must not
    // have moved in between.
    return AtScreen(frame.left + x, frame.top + y);
  }
  // How many pixels of a window's area show this colour (within a few
  // steps of each channel, as smoothed text meets its background).
  int Count(HWND window, RECT area, COLORREF colour) const {
    RECT frame;
    GetWindowRect(window, &frame);
    OffsetRect(&area, frame.left, frame.top);
    int found = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
      // Right and bottom edges are excluded, as usual for a RECT. Points off the screen come back
      // as CLR_INVALID, which Near rejects, so they are never counted.
      for (LONG x = area.left; x < area.right; ++x) found += Near(AtScreen(x, y), colour) ? 1 : 0;
    }
    return found;
  }

 private:
  static bool Near(COLORREF a, COLORREF b) {
    // The limit holds for each channel on its own: a red of 100 matches 92 to 108, and green and
    // blue must match as well.
    constexpr int kTolerance = 8;
    return a != CLR_INVALID && std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance && std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
  }
  COLORREF AtScreen(LONG x, LONG y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    std::uint32_t pixel = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    // The bitmap keeps red in the higher byte and blue in the lowest, while a COLORREF has them
    // the other way round. A pixel 0x00112233 becomes RGB(0x11, 0x22, 0x33), which Hex prints as
    // #112233.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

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
  {
    Screenshot shot;
    // The default button has one more ring, outside the frame.
    ExpectColour(shot, button1, FromLeft(0)(SizeOf(button1)), "DefaultBorder", "the default button's ring");
    // The ring takes column 0, so this button's frame lies in column 1, where the other buttons
    // have theirs in column 0.
    ExpectColour(shot, button1, FromLeft(1)(SizeOf(button1)), "Border", "the default button's frame");
    ExpectColour(shot, button2, FromLeft(0)(SizeOf(button2)), "Border", "another button's frame");
  }
  SetFocus(button2);
  // BM_SETSTATE changes only the pressed look. No click is sent, so the button's action doesn't
  // run.
  SendMessageW(button3, BM_SETSTATE, TRUE, 0);
  Settle();
  {
    Screenshot shot;
    ExpectColour(shot, button2, FromLeft(3)(SizeOf(button2)), "Highlight", "the focus mark");
    ExpectColour(shot, button3, FromLeft(6)(SizeOf(button3)), "ButtonPressed", "a pressed button");
  }
  // The pressed state is taken back before the button is disabled, so the next screenshot shows
  // the disabled look alone.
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
    // Button2 still has the focus, so its mark is at column 3; column 6 lies inside it and shows
    // the face.
    ExpectColour(shot, button2, FromLeft(6)(SizeOf(button2)), "ButtonHot", "the button under the mouse");
  }
  Form1->Button3->SetEnabled(true);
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

TEST_F(UnstyledWindow, WithoutTheStyleTheBoxSaysSoAndEveryPartHasTheSystemsColour) {
  // The box was answered while the program started, and its text was kept by the fixture. The
  // count is asserted first because the next line reads element 0.
  ASSERT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_EQ(ErrorBoxes()[0], L"Style 'Amethyst Kamri' not found");
  Screenshot shot;
  for (const Sample& sample : Samples()) {
    HWND window = sample.window();
    ASSERT_NE(window, nullptr) << sample.part;
    POINT at = sample.at(SizeOf(window));
    std::string shown = Hex(shot.At(window, at.x, at.y));
    if (sample.systemColour == kShadedBySystem) {
      // The system's shading has no single colour to compare with, so the check is only that the
      // style's colour doesn't show.
      EXPECT_NE(shown, Hex(StyleColour(sample.styleColour))) << sample.part << " at " << at.x << "," << at.y;
    } else {
      EXPECT_EQ(shown, Hex(GetSysColor(sample.systemColour))) << sample.part << " at " << at.x << "," << at.y;
    }
  }
  EXPECT_GE(shot.Count(WindowOf(Form1->Button2), SizeOf(WindowOf(Form1->Button2)), GetSysColor(COLOR_BTNTEXT)), 3);
  // The controls are the plain native ones, as the system draws them.
  EXPECT_EQ(GetWindowLongW(WindowOf(Form1->Button1), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The button type is a number in the low bits, not a set of flags, and BS_PUSHBUTTON is 0. It
  // has to be masked out and compared as a whole; testing a bit wouldn't do.
  EXPECT_EQ(GetWindowLongW(WindowOf(Form1->Button2), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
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

}  // namespace
