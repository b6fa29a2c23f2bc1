// SPDX-License-Identifier: MIT
#include "controls/Style.h"

#include <cctype>

namespace controls {

namespace {

// Turns style text into a name and a map of colours, one trimmed line at a time, and refuses the
// whole text at the first malformed line. Looking up a colour later falls back to the caller's
// value, so a style may leave parts out. A separate reduction of the style's name gives the key
// under which its resource is found.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
  return s;
}

// Exactly six hexadecimal digits after the '#' keep the result within 24 bits: "#2B1B3F" becomes
// 0x2B1B3F, while "#FFF" is refused.
std::optional<std::uint32_t> ParseColour(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  std::uint32_t value = 0;
  for (char c : s.substr(1)) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0'
                : (c >= 'a' && c <= 'f')                        ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                        ? c - 'A' + 10
                                                                : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

RgbColour Style::Colour(const std::string& part, std::uint32_t fallbackRgb) const {
  auto it = colours.find(part);
  return it == colours.end() ? RgbColour{fallbackRgb} : it->second;
}

StylePalette PaletteOf(const Style& style) {
  StylePalette palette;
  // A variant's colour is that of its part under this style, found once.
  std::array<bool, kStylePartCount> known{};
  auto resolve = [&](auto& self, StylePart part) -> RgbColour {
    const auto at = static_cast<std::size_t>(part);
    if (!known[at]) {
      const StylePartRule& rule = kStyleColours[at];
      auto own = style.colours.find(rule.key);
      palette.colours[at] = own != style.colours.end() ? own->second
                            : rule.variantOf         ? self(self, *rule.variantOf)
                                                     : RgbColour{rule.fixedRgb};
      known[at] = true;
    }
    return palette.colours[at];
  };
  for (const StylePartRule& rule : kStyleColours) resolve(resolve, rule.part);
  return palette;
}

std::optional<Style> ParseStyle(std::string_view utf8) {
  Style style;
  while (!utf8.empty()) {
    std::size_t end = utf8.find('\n');
    std::string_view line = Trim(utf8.substr(0, end));
    // The last line may have no newline. find then gives npos, and adding one to that would wrap
    // to zero and remove nothing, so the loop would never end.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    // A '#' starts a comment only at the front of a line. After a colour it becomes part of the
    // value and makes the style malformed.
    if (line.empty() || line.front() == '#') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string key(Trim(line.substr(0, equals)));
    std::string_view value = Trim(line.substr(equals + 1));
    if (key == "Name") {
      style.name = text::FromUtf8(value);
      continue;
    }
    std::optional<std::uint32_t> colour = ParseColour(value);
    if (!colour) return std::nullopt;
    // A repeated key keeps its last colour, and keys outside kStyleColours are stored too.
    style.colours[key] = RgbColour{*colour};
  }
  if (style.name.empty()) return std::nullopt;
  return style;
}

// "Amethyst Kamri" becomes "AMETHYSTKAMRI". Different names can give the same result, since case,
// spaces and non-ASCII characters are lost, so the result does not identify a style by itself.
String StyleResourceName(const String& styleName) {
  String name;
  for (char16_t c : styleName) {
    if (c >= u'a' && c <= u'z') {
      name.push_back(static_cast<char16_t>(c - u'a' + u'A'));
    } else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
      name.push_back(c);
    }
  }
  return name;
}

}  // namespace controls
