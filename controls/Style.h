// SPDX-License-Identifier: MIT
#pragma once
// A visual style: a name and the colours of the window's parts, read from the
// program's own style file form:
//
//   # comment
//   Name = Amethyst Kamri
//   Window = #2B1B3F
//
// Colours are #RRGGBB. kStyleColours lists every part the platforms paint,
// its key and its colour when a style leaves it out; both platforms take
// their colours from PaletteOf.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "text/Utf.h"

namespace controls {

using text::String;

// A colour as a style file writes it: 0xRRGGBB. The window description
// writes its colours the other way round (BgrColour); the two never mix.
struct RgbColour {
  std::uint32_t value = 0;
  bool operator==(const RgbColour&) const = default;
  bool operator==(std::uint32_t rgb) const { return value == rgb; }
  friend std::ostream& operator<<(std::ostream& out, const RgbColour& colour) { return out << colour.value; }
};

struct Style {
  String name;
  std::map<std::string, RgbColour> colours;

  // The colour of a part, or the fallback (0xRRGGBB) when the style leaves it out.
  RgbColour Colour(const std::string& part, std::uint32_t fallbackRgb) const;
};

// The parts of the window a style colours, in the order of kStyleColours.
enum class StylePart : std::uint8_t {
  kWindow,
  kWindowText,
  kButton,
  kButtonText,
  kButtonHot,
  kButtonPressed,
  kButtonDisabled,
  kButtonDisabledText,
  kDefaultBorder,
  kEdit,
  kEditText,
  kHighlight,
  kHighlightText,
  kBorder,
  kStatusBar,
};

// A part, its key in a style file, and its colour when a style leaves it
// out: that of the part it is a variant of, so the window stays of one
// piece, or, for a part that is no variant, a fixed colour.
struct StylePartRule {
  StylePart part;
  const char* key;
  std::optional<StylePart> variantOf;
  std::uint32_t fixedRgb = 0;
};

// Every part the platforms paint, each once; PaletteOf reads them from here.
inline constexpr StylePartRule kStyleColours[] = {
    {StylePart::kWindow, "Window", std::nullopt, 0xF0F0F0},
    {StylePart::kWindowText, "WindowText", std::nullopt, 0x000000},
    {StylePart::kButton, "Button", StylePart::kWindow},
    {StylePart::kButtonText, "ButtonText", StylePart::kWindowText},
    {StylePart::kButtonHot, "ButtonHot", StylePart::kButton},
    {StylePart::kButtonPressed, "ButtonPressed", StylePart::kButton},
    {StylePart::kButtonDisabled, "ButtonDisabled", StylePart::kButton},
    {StylePart::kButtonDisabledText, "ButtonDisabledText", StylePart::kButtonText},
    {StylePart::kDefaultBorder, "DefaultBorder", StylePart::kBorder},
    {StylePart::kEdit, "Edit", std::nullopt, 0xFFFFFF},
    {StylePart::kEditText, "EditText", StylePart::kWindowText},
    {StylePart::kHighlight, "Highlight", StylePart::kBorder},
    {StylePart::kHighlightText, "HighlightText", StylePart::kButtonText},
    {StylePart::kBorder, "Border", StylePart::kButtonText},
    {StylePart::kStatusBar, "StatusBar", StylePart::kWindow},
};
inline constexpr std::size_t kStylePartCount = std::size(kStyleColours);

namespace detail {
// Each rule sits at its part's place, and following variants always ends at
// a part with a fixed colour.
constexpr bool StylePartRulesAreSound() {
  for (std::size_t i = 0; i < kStylePartCount; ++i) {
    if (static_cast<std::size_t>(kStyleColours[i].part) != i) return false;
    std::optional<StylePart> next = kStyleColours[i].variantOf;
    for (std::size_t steps = 0; next; ++steps) {
      if (steps == kStylePartCount) return false;
      next = kStyleColours[static_cast<std::size_t>(*next)].variantOf;
    }
  }
  return true;
}
}  // namespace detail
static_assert(detail::StylePartRulesAreSound(), "kStyleColours: one rule a part, in order, and no variant cycle");

// The colour of every part under a style.
struct StylePalette {
  std::array<RgbColour, kStylePartCount> colours{};
  RgbColour operator[](StylePart part) const { return colours[static_cast<std::size_t>(part)]; }
};

// What every part is painted in under a style: its own colour, else by the
// rules of kStyleColours.
StylePalette PaletteOf(const Style& style);

// Parses a style file; none when it is malformed or has no name.
std::optional<Style> ParseStyle(std::string_view utf8);

// The resource name of a style: its name in capitals, letters and digits only.
String StyleResourceName(const String& styleName);

}  // namespace controls
