#include "platform/win32/Style.h"

namespace win32 {

void StyleColours::Apply(const controls::Style& style) {
  window_ = FromRgb(style.Colour("Window", 0xF0F0F0));
  windowText_ = FromRgb(style.Colour("WindowText", 0x000000));
  edit_ = FromRgb(style.Colour("Edit", 0xFFFFFF));
  editText_ = FromRgb(style.Colour("EditText", 0x000000));
  windowBrush_ = Brush(window_);
  editBrush_ = Brush(edit_);
  applied_ = true;
}

PartColours StyleColours::Window() const {
  if (!applied_) return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColorBrush(COLOR_BTNFACE)};
  return {window_, windowText_, windowBrush_.Get()};
}

PartColours StyleColours::Edit() const {
  if (!applied_) return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColorBrush(COLOR_WINDOW)};
  return {edit_, editText_, editBrush_.Get()};
}

}  // namespace win32
