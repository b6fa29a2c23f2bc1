// SPDX-License-Identifier: MIT
#include "platform/win32/Style.h"

namespace win32 {

Palette PaletteOf(const controls::Style& style) {
  const controls::StylePalette parts = controls::PaletteOf(style);
  auto colour = [&parts](controls::StylePart part) { return FromRgb(parts[part]); };
  using Part = controls::StylePart;
  return Palette{
      .window = colour(Part::kWindow),
      .windowText = colour(Part::kWindowText),
      .button = colour(Part::kButton),
      .buttonText = colour(Part::kButtonText),
      .buttonHot = colour(Part::kButtonHot),
      .buttonPressed = colour(Part::kButtonPressed),
      .buttonDisabled = colour(Part::kButtonDisabled),
      .buttonDisabledText = colour(Part::kButtonDisabledText),
      .defaultBorder = colour(Part::kDefaultBorder),
      .edit = colour(Part::kEdit),
      .editText = colour(Part::kEditText),
      .highlight = colour(Part::kHighlight),
      .highlightText = colour(Part::kHighlightText),
      .border = colour(Part::kBorder),
      .statusBar = colour(Part::kStatusBar),
  };
}

void StyleColours::Apply(const controls::Style& style) {
  palette_ = win32::PaletteOf(style);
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
