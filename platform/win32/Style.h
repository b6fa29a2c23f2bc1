// SPDX-License-Identifier: MIT
#pragma once
// The colours of the applied style as GDI brushes and colour values. Until a
// style is applied every part keeps the system's colour.
#include "platform/win32/WindowsApi.h"

#include <optional>

#include "controls/Component.h"
#include "controls/Style.h"
#include "platform/win32/Handles.h"

namespace win32 {

// A style file's 0xRRGGBB as GDI's 0x00BBGGRR.
inline COLORREF FromRgb(controls::RgbColour colour) {
  const std::uint32_t rgb = colour.value;
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The window description's colours are GDI's own order already.
inline COLORREF FromBgr(controls::BgrColour colour) { return static_cast<COLORREF>(colour.value); }

// The colour of every part in GDI's terms, one field a part of
// controls::kStyleColours, in its order.
struct Palette {
  COLORREF window;
  COLORREF windowText;
  COLORREF button;
  COLORREF buttonText;
  COLORREF buttonHot;
  COLORREF buttonPressed;
  COLORREF buttonDisabled;
  COLORREF buttonDisabledText;
  COLORREF defaultBorder;
  COLORREF edit;
  COLORREF editText;
  COLORREF highlight;
  COLORREF highlightText;
  COLORREF border;
  COLORREF statusBar;
};

// controls::PaletteOf's colours, as GDI takes them.
Palette PaletteOf(const controls::Style& style);

struct PartColours {
  COLORREF background;
  COLORREF text;
  HBRUSH brush;
};

class StyleColours {
 public:
  void Apply(const controls::Style& style);
  bool Applied() const { return applied_; }
  // The window's face (forms, pages, group boxes, labels).
  PartColours Window() const;
  // Edit fields and lists.
  PartColours Edit() const;
  // Every part's colour; only meaningful once applied.
  const Palette& Colours() const { return palette_; }
  // Back to the system's colours (the application that applied it ended).
  void Clear();

 private:
  bool applied_ = false;
  Palette palette_{};
  UniqueBrush windowBrush_;
  UniqueBrush editBrush_;
};

// Sets a part's text and background colours on a device context and returns
// the brush that paints the rest of it.
inline HBRUSH PaintWith(HDC dc, const PartColours& colours) {
  SetTextColor(dc, colours.text);
  SetBkColor(dc, colours.background);
  return colours.brush;
}

}  // namespace win32
