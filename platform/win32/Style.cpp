// SPDX-License-Identifier: MIT
#include "platform/win32/Style.h"

namespace win32 {

Palette PaletteOf(const controls::Style& style) {
  const std::uint32_t window = style.Colour("Window", 0xF0F0F0).value;
  const std::uint32_t windowText = style.Colour("WindowText", 0x000000).value;
  const std::uint32_t button = style.Colour("Button", window).value;
  const std::uint32_t buttonText = style.Colour("ButtonText", windowText).value;
  const std::uint32_t edit = style.Colour("Edit", 0xFFFFFF).value;
  const std::uint32_t border = style.Colour("Border", buttonText).value;
  auto colour = [&style](const char* part, std::uint32_t fallback) { return FromRgb(style.Colour(part, fallback)); };
  return Palette{
      colour("Window", window),
      colour("WindowText", windowText),
      colour("Button", button),
      colour("ButtonText", buttonText),
      colour("ButtonHot", button),
      colour("ButtonPressed", button),
      colour("ButtonDisabled", button),
      colour("ButtonDisabledText", buttonText),
      colour("DefaultBorder", border),
      colour("Edit", edit),
      colour("EditText", windowText),
      colour("Highlight", border),
      colour("HighlightText", buttonText),
      colour("Border", border),
      colour("StatusBar", window),
  };
}

void StyleColours::Apply(const controls::Style& style) {
  palette_ = PaletteOf(style);
  windowBrush_.reset(CreateSolidBrush(palette_.window));
  editBrush_.reset(CreateSolidBrush(palette_.edit));
  applied_ = true;
}

void StyleColours::Clear() {
  applied_ = false;
  windowBrush_.reset();
  editBrush_.reset();
}

PartColours StyleColours::Window() const {
  if (!applied_) return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColorBrush(COLOR_BTNFACE)};
  return {palette_.window, palette_.windowText, windowBrush_.get()};
}

PartColours StyleColours::Edit() const {
  if (!applied_) return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColorBrush(COLOR_WINDOW)};
  return {palette_.edit, palette_.editText, editBrush_.get()};
}

}  // namespace win32
