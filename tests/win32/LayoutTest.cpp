// SPDX-License-Identifier: MIT
// Sizes and ranges of the real window's native parts, read back as an
// outside tool would read them, under Wine in a virtual display.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/Style.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Style.h"
#include "tests/win32/ProgramWindow.h"
#include "tests/win32/Screenshot.h"

namespace {

using win32_testing::Pump;
using win32_testing::WindowOf;

std::wstring TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

// A rectangle relative to another window's client area.
RECT RectIn(HWND window, HWND reference) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

using Layout = win32_testing::ProgramWindow;

TEST_F(Layout, EveryAutoSizedLabelFitsItsCaptionInItsOwnFont) {
  for (const controls::Label* label : {Form1->Label2, Form1->Label3}) {
    ASSERT_TRUE(label->AutoSize());
    HWND window = WindowOf(label);
    std::wstring caption = TextOf(window);
    SIZE extent{};
    {
      win32::WindowDc dc(window);
      win32::SelectedObject selected(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
      GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
    }
    RECT client;
    GetClientRect(window, &client);
    std::string name = text::ToUtf8(label->Name());
    EXPECT_GE(client.right, extent.cx) << name << " is narrower than its caption";
    EXPECT_GE(client.bottom, extent.cy) << name << " is lower than its caption";
    // Nothing else of the group box cuts it off either.
    RECT inParent = RectIn(window, GetParent(window));
    RECT parent;
    GetClientRect(GetParent(window), &parent);
    EXPECT_LE(inParent.right, parent.right) << name;
    EXPECT_LE(inParent.bottom, parent.bottom) << name;
  }
  EXPECT_EQ(TextOf(WindowOf(Form1->Label2)).back(), L' ') << "the address keeps its space";
}

TEST_F(Layout, TheCountdownDisplayKeepsItsDescribedSize) {
  RECT client;
  GetClientRect(WindowOf(Form1->Label1), &client);
  int dpi = GetDeviceCaps(win32::WindowDc(nullptr).Get(), LOGPIXELSY);
  EXPECT_EQ(client.right, MulDiv(222, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(42, dpi, 96));
}

// A new caption refits an auto-sized label, wider and back, and leaves the
// countdown's display where it is.
TEST_F(Layout, ANewCaptionRefitsOnlyAnAutoSizedLabel) {
  struct Case {
    controls::Label* label;
    const char16_t* caption;
  };
  for (const Case& c : {Case{Form1->Label3, u"时分秒 时分秒 时分秒 时分秒 时分秒 时分秒 时分秒"},
                        Case{Form1->Label1, u"9999:60:60"}}) {
    HWND window = WindowOf(c.label);
    std::string name = text::ToUtf8(c.label->Name());
    const RECT before = RectIn(window, GetParent(window));
    const text::String original = c.label->Caption();
    c.label->SetCaption(c.caption);
    Pump();
    const RECT changed = RectIn(window, GetParent(window));
    c.label->SetCaption(original);
    Pump();
    const RECT after = RectIn(window, GetParent(window));
    if (c.label->AutoSize()) {
      EXPECT_GT(changed.right - changed.left, before.right - before.left) << name << " did not grow";
    } else {
      EXPECT_TRUE(EqualRect(&changed, &before)) << name << " moved";
    }
    EXPECT_TRUE(EqualRect(&after, &before)) << name << " is not back where it was";
  }
}

TEST_F(Layout, EachGroupBoxTakesItsPagesClientArea) {
  struct Case {
    const controls::Component* groupBox;
    const controls::Component* page;
  };
  for (const Case& c : {Case{Form1->GroupBox2, Form1->TabSheet1}, Case{Form1->GroupBox1, Form1->TabSheet2}}) {
    HWND page = WindowOf(c.page);
    RECT pageArea;
    GetClientRect(page, &pageArea);
    RECT box = RectIn(WindowOf(c.groupBox), page);
    std::string name = text::ToUtf8(c.groupBox->Name());
    EXPECT_EQ(box.left, pageArea.left) << name;
    EXPECT_EQ(box.top, pageArea.top) << name;
    EXPECT_EQ(box.right, pageArea.right) << name;
    EXPECT_EQ(box.bottom, pageArea.bottom) << name;
  }
}

struct UpDownState {
  int minimum = -1;
  int maximum = -1;
  int position = -1;
  bool failed = true;
};

UpDownState StateOf(const controls::SpinEdit* spinEdit) {
  HWND upDown = win32_testing::UpDownOf(WindowOf(spinEdit));
  UpDownState state;
  if (upDown == nullptr) return state;
  SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&state.minimum), reinterpret_cast<LPARAM>(&state.maximum));
  BOOL failed = TRUE;
  state.position = static_cast<int>(SendMessageW(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
  state.failed = failed != FALSE;
  return state;
}

void ExpectUpDown(const controls::SpinEdit* spinEdit, int minimum, int maximum, int position, const std::string& when) {
  UpDownState state = StateOf(spinEdit);
  std::string name = text::ToUtf8(spinEdit->Name()) + " " + when;
  EXPECT_EQ(state.minimum, minimum) << name;
  EXPECT_EQ(state.maximum, maximum) << name;
  EXPECT_EQ(state.position, position) << name;
  EXPECT_FALSE(state.failed) << name;
}

TEST_F(Layout, TheUpDownControlsTellTheirFieldsRangeAndValue) {
  ExpectUpDown(Form1->SpinEdit1, 0, 9999, 0, "at start-up");
  ExpectUpDown(Form1->SpinEdit2, 0, 60, 0, "at start-up");
  ExpectUpDown(Form1->SpinEdit3, 0, 60, 60, "at start-up");

  // A step with the arrow key, as the user presses it in the field.
  HWND seconds = WindowOf(Form1->SpinEdit3);
  SetFocus(seconds);
  Pump();
  SendMessageW(seconds, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(seconds, WM_KEYUP, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(TextOf(seconds), L"59");
  ExpectUpDown(Form1->SpinEdit3, 0, 60, 59, "after a step down");

  // Typed out of range, then clamped when the focus leaves.
  HWND minutes = WindowOf(Form1->SpinEdit2);
  SetFocus(minutes);
  SetWindowTextW(minutes, L"75");
  Pump();
  SetFocus(WindowOf(Form1->ComboBox1));
  Pump();
  EXPECT_EQ(TextOf(minutes), L"60");
  ExpectUpDown(Form1->SpinEdit2, 0, 60, 60, "after a clamp");

  // Set from code: the up-down follows, the field's text is the value.
  Form1->SpinEdit1->SetValue(123);
  Pump();
  EXPECT_EQ(Form1->SpinEdit1->Text(), u"123");
  EXPECT_EQ(TextOf(WindowOf(Form1->SpinEdit1)), L"123");
  ExpectUpDown(Form1->SpinEdit1, 0, 9999, 123, "after a value set from code");
}

// The same layout at every DPI: the harness runs these again with Wine's
// LogPixels at 120, 144 and 192 (VELMORA_EXPECTED_DPI says which), and the
// window's parts are found on the screen.
class HighDpi : public win32_testing::ProgramWindow {
 protected:
  void SetUp() override {
    ProgramWindow::SetUp();
    win32_testing::Settle();
  }
  static int Scaled(int pixels) { return MulDiv(pixels, win32::SystemDpi(), 96); }
  static RECT OnScreen(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
  }
  static COLORREF Style(const char* part) {
    win32::Win32Platform platform;
    std::optional<std::string> file = platform.LoadResource(controls::kStyleResourceType, u"AMETHYSTKAMRI");
    std::optional<controls::Style> style = file ? controls::ParseStyle(*file) : std::nullopt;
    return style ? win32::FromRgb(style->Colour(part, 0)) : CLR_INVALID;
  }
  // Ink: a pixel clearly unlike the face it is drawn on.
  static bool Ink(COLORREF pixel, COLORREF face) {
    return pixel != CLR_INVALID && (std::abs(GetRValue(pixel) - GetRValue(face)) > 48 ||
                                    std::abs(GetGValue(pixel) - GetGValue(face)) > 48 ||
                                    std::abs(GetBValue(pixel) - GetBValue(face)) > 48);
  }
  // The screen columns in [from, to) that show ink in the rows [top, bottom).
  static std::vector<LONG> InkColumns(const win32_testing::Screenshot& shot, LONG from, LONG to, LONG top, LONG bottom,
                                      COLORREF face) {
    std::vector<LONG> columns;
    for (LONG x = from; x < to; ++x) {
      for (LONG y = top; y < bottom; ++y) {
        if (Ink(shot.AtScreen(x, y), face)) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  }
};

TEST_F(HighDpi, RunsAtTheDpiAskedFor) {
  if (const char* expected = std::getenv("VELMORA_EXPECTED_DPI")) {
    EXPECT_EQ(win32::SystemDpi(), std::atoi(expected));
  }
  // The window as shown, for a person to look at.
  if (const wchar_t* path = _wgetenv(L"VELMORA_SCREENSHOT")) {
    EXPECT_TRUE(win32_testing::Screenshot().Save(path, OnScreen(Form()))) << "no screenshot written";
  }
  RECT client;
  GetClientRect(Form(), &client);
  EXPECT_EQ(client.right, Scaled(338));
  EXPECT_EQ(client.bottom, Scaled(295));
}

TEST_F(HighDpi, EachUnitWordStandsRightOfItsField) {
  win32_testing::Screenshot shot;
  const RECT label = OnScreen(WindowOf(Form1->Label3));
  EXPECT_EQ(TextOf(WindowOf(Form1->Label3)), L"              时           分           秒") << "the caption as described";
  const controls::SpinEdit* fields[] = {Form1->SpinEdit1, Form1->SpinEdit2, Form1->SpinEdit3};
  const COLORREF face = Style("Window");
  // Nothing of the caption before the first field.
  const RECT first = OnScreen(WindowOf(fields[0]));
  EXPECT_TRUE(InkColumns(shot, label.left, first.left, label.top, label.bottom, face).empty());
  const char* words[] = {"时", "分", "秒"};
  for (int i = 0; i < 3; ++i) {
    // The field with its arrows; the word belongs in the gap after them.
    const RECT arrows = OnScreen(win32_testing::UpDownOf(WindowOf(fields[i])));
    const LONG gapEnd = i < 2 ? OnScreen(WindowOf(fields[i + 1])).left : label.right;
    std::vector<LONG> ink = InkColumns(shot, arrows.right, gapEnd, label.top, label.bottom, face);
    std::string word = words[i];
    ASSERT_FALSE(ink.empty()) << word << " is not in the gap after its field";
    EXPECT_GT(ink.front(), arrows.right) << word << " touches its field";
    EXPECT_LT(ink.front() - arrows.right, Scaled(12)) << word << " stands away from its field";
    EXPECT_GE(ink.back() - ink.front() + 1, Scaled(12) * 3 / 4) << word << " is cut off";
    if (i < 2) {
      EXPECT_LT(ink.back(), gapEnd - 1) << word << " touches the next field";
    }
  }
}

TEST_F(HighDpi, TabCaptionsKeepTheirPadding) {
  win32_testing::Screenshot shot;
  HWND tabs = WindowOf(Form1->PageControl1);
  for (int index = 0; index < 2; ++index) {
    RECT tab{};
    TabCtrl_GetItemRect(tabs, index, &tab);
    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&tab), 2);
    const COLORREF face = Style(index == 0 ? "ButtonPressed" : "Button");
    // Inside the frame, the ring and the focus mark.
    const int edge = 4;
    std::vector<LONG> ink = InkColumns(shot, tab.left + edge, tab.right - edge, tab.top + edge, tab.bottom - edge, face);
    std::string name = "tab " + std::to_string(index);
    ASSERT_FALSE(ink.empty()) << name << " shows no caption";
    EXPECT_GE(ink.front() - tab.left, Scaled(5)) << name << ": the caption's left padding";
    EXPECT_GE(tab.right - 1 - ink.back(), Scaled(5)) << name << ": the caption's right padding";
  }
}

TEST_F(HighDpi, TheUpDownArrowsScaleWithTheDpi) {
  for (const controls::SpinEdit* field : {Form1->SpinEdit1, Form1->SpinEdit2, Form1->SpinEdit3}) {
    HWND upDown = win32_testing::UpDownOf(WindowOf(field));
    const RECT arrows = OnScreen(upDown);
    const RECT edit = OnScreen(WindowOf(field));
    std::string name = text::ToUtf8(field->Name());
    EXPECT_GE(arrows.right - arrows.left, Scaled(16)) << name;
    EXPECT_LE(arrows.left, edit.right) << name << ": a gap between the field and its arrows";
    EXPECT_LE(arrows.right - edit.left, Scaled(49) + 2)
        << name << ": the field and its arrows keep the described width";
  }
  // The arrow itself grows too: its ink in the up half spans a good part of it.
  win32_testing::Screenshot shot;
  HWND upDown = win32_testing::UpDownOf(WindowOf(Form1->SpinEdit1));
  const RECT arrows = OnScreen(upDown);
  const LONG middle = (arrows.top + arrows.bottom) / 2;
  std::vector<LONG> ink = InkColumns(shot, arrows.left + 2, arrows.right - 2, arrows.top + 2, middle - 1, Style("Button"));
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.back() - ink.front() + 1, (arrows.right - arrows.left) / 3) << "the arrow stays small";
}

}  // namespace
