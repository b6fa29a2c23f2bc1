// SPDX-License-Identifier: MIT
// Sizes and ranges of the real window's native parts, read back as an
// outside tool would read them, under Wine in a virtual display.
#include <string>

#include "tests/win32/ProgramWindow.h"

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
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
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
  int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSY);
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

}  // namespace
