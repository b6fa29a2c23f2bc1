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
#include <string>
#include <string_view>

#include "text/Utf.h"

namespace controls {

using text::String;

struct Style {
  String name;
  std::map<std::string, std::uint32_t> colours;  // 0xRRGGBB

  // The colour of a part, or the fallback when the style leaves it out.
  std::uint32_t Colour(const std::string& part, std::uint32_t fallback) const;
};

inline constexpr const char* kStyleColours[] = {
    "Window", "WindowText", "Button", "ButtonText", "Edit", "EditText", "Highlight", "HighlightText", "Border",
};

// Parses a style file; none when it is malformed or has no name.
std::optional<Style> ParseStyle(std::string_view utf8);

// The resource name of a style: its name in capitals, letters and digits only.
String StyleResourceName(const String& styleName);

}  // namespace controls
