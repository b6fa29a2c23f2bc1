// SPDX-License-Identifier: MIT
#pragma once
// Turns any bytes into a sequence of things a user does to the main window.
//
// Every event starts with one byte. A few letters name an event, so that
// seeds can be written by hand; any other byte picks an event by its value,
// so every input decodes to something. Operands follow the event byte; past
// the end of the input every byte reads as 0.
//
//   T f n b...     type n bytes (UTF-8) into field f: '1' '2' '3' the spin
//                  edits, '4' the hidden version field Edit_SoftVer
//   W f n u...     type n UTF-16 units (two bytes each, little-endian, any
//                  value including lone surrogates) into field f
//   f t            move the keyboard focus: '0' out of the window, '1'-'3'
//                  the spin edits, '4' ComboBox1, '5'-'8' Button1, Button2,
//                  Button3, Button_SYSICO
//   s f d          one arrow press on spin edit f ('1'-'3'): odd d up, even d down ('u', 'd')
//   l i            choose item i of ComboBox1 ('0'-'2'; any byte picks one of the three)
//   c b            click button b: '1' Button1, '2' Button2, '3' Button3, '4' Button_SYSICO
//   m i            click menu item i: '1'-'4' N1-N4
//   e              Enter in the window: presses the focused push button, else Button1
//   t              one tick of Timer1
//   k n            n ticks of Timer1 (n is the byte's value)
//   d              double click on the tray icon
//   S              the desktop user's shell goes away, or comes back (the
//                  web page then opens through the program's own shell)
//   x c            the call c starts failing with an exception, or stops
//                  failing: '1' ShellExecuteW and ShellExecuteExW, '2' OpenAsDesktopUser,
//                  '3' ShowWindow; the handler's error goes to the error box
//
// Typing moves the focus to the field first, as it does for a user, except in
// the hidden version field, which stands for a program built with another
// version text. Ticks arrive only while Timer1 is enabled, as a real timer's do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/Utf.h"

namespace fuzz {

enum class EventKind {
  TypeUtf8,
  TypeUtf16,
  MoveFocus,
  Step,
  Choose,
  ClickButton,
  ClickMenuItem,
  PressEnter,
  Tick,
  Ticks,
  TrayDoubleClick,
  ToggleDesktopShell,
  ToggleFailingCall,
};

inline constexpr int kFieldCount = 4;       // SpinEdit1-3, Edit_SoftVer
inline constexpr int kSpinEditCount = 3;
inline constexpr int kFocusTargetCount = 9;  // none, SpinEdit1-3, ComboBox1, Button1-3, Button_SYSICO
inline constexpr int kListItemCount = 3;
inline constexpr int kButtonCount = 4;       // Button1, Button2, Button3, Button_SYSICO
inline constexpr int kMenuItemCount = 4;     // N1-N4
// The calls of the window's handlers that can fail with an exception, as the
// recorder names them.
inline constexpr int kFailingCallCount = 3;
inline constexpr int kShellExecuteCall = 0;
inline constexpr int kOpenAsDesktopUserCall = 1;
inline constexpr int kShowWindowCall = 2;
inline constexpr const char* kFailingCallNames[kFailingCallCount] = {"ShellExecuteW", "OpenAsDesktopUser", "ShowWindow"};

struct Event {
  EventKind kind = EventKind::PressEnter;
  int target = 0;  // field, focus target, list item, button or menu item
  bool up = false;
  int count = 0;
  text::String text;

  // The event as a line of a script, for the report of a failure.
  std::string Describe() const;
};

const char* FieldName(int field);
const char* FocusTargetName(int target);
const char* ButtonName(int button);
const char* MenuItemName(int item);

class EventReader {
 public:
  EventReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  Event Next();

 private:
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Operand bytes count from a base character, so '1' picks the first of n.
  int Pick(char base, int n) { return (((static_cast<int>(Byte()) - base) % n) + n) % n; }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace fuzz
