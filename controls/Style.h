// SPDX-License-Identifier: MIT
#pragma once
// A visual style: a name and the colours of the window's parts, read from the
// program's own style file form:
//
//   # comment
//   Name = Amethyst Kamri
//   Window = #2B1B3F
//
// Colours are #RRGGBB. The keys a platform uses are listed in kStyleColours.
#include <cstdint>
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

inline constexpr const char* kStyleColours[] = {
    "Window",         "WindowText",    "Button", "ButtonText", "ButtonHot",     "ButtonPressed",
    "ButtonDisabled", "ButtonDisabledText",     "DefaultBorder", "Edit",       "EditText",      "Highlight",
    "HighlightText",  "Border",        "StatusBar",
};

// Parses a style file; none when it is malformed or has no name.
std::optional<Style> ParseStyle(std::string_view utf8);

// The resource name of a style: its name in capitals, letters and digits only.
String StyleResourceName(const String& styleName);

}  // namespace controls
