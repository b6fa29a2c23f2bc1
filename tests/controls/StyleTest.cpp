// SPDX-License-Identifier: MIT
#include "controls/Style.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <iterator>
#include <set>
#include <string>

#include "res/EmbeddedResources.h"

namespace {

// The sample mixes a comment, a blank line, both line endings, hex digits in either case, and an
// equals sign with and without spaces.
TEST(Style, ReadsNameAndColours) {
  auto style = controls::ParseStyle("# c\nName = Amethyst Kamri\r\nWindow = #2d1F45\n\nButton=#000001\n");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->name, u"Amethyst Kamri");
  EXPECT_EQ(style->Colour("Window", 0), 0x2D1F45u);
  EXPECT_EQ(style->Colour("Button", 0), 1u);
  // A part the style does not name gives back the caller's second argument.
  EXPECT_EQ(style->Colour("Edit", 7), 7u);
}

// The faults, in order: an empty file, no name, a colour that is not hex, a line without an equals
// sign, and five digits instead of six.
TEST(Style, RefusesMalformedFiles) {
  for (const char* file : {"", "Window = #000000\n", "Name = X\nWindow = red\n", "Name = X\nWindow\n",
                           "Name = X\nWindow = #12345\n"}) {
    EXPECT_FALSE(controls::ParseStyle(file)) << file;
  }
}

// The space is dropped as well as the case changed; the lookup of the shipped style below uses
// this form.
TEST(Style, ResourceNameIsTheNameInCapitals) {
  EXPECT_EQ(controls::StyleResourceName(u"Amethyst Kamri"), u"AMETHYSTKAMRI");
}

}  // namespace

namespace {

// Every part a platform paints has its own colour in the shipped style, so
// none falls back to the system's, and the style names no other part: a
// misspelt key would be a colour nobody reads.
TEST(Style, TheShippedStyleColoursEveryPartAndNoOther) {
  std::optional<std::string> file = res::FindEmbeddedResource(u"VCLSTYLE", u"AMETHYSTKAMRI");
  ASSERT_TRUE(file);
  std::optional<controls::Style> style = controls::ParseStyle(*file);
  ASSERT_TRUE(style);
  std::set<std::string> listed;
  for (const controls::StylePartRule& rule : controls::kStyleColours) listed.insert(rule.key);
  for (const std::string& part : listed) EXPECT_TRUE(style->colours.count(part) == 1) << part;
  for (const auto& [part, colour] : style->colours) EXPECT_EQ(listed.count(part), 1u) << part << " is not a part";
}

}  // namespace

namespace {

// A style may leave parts out: each then takes the colour of the part it is a
// variant of under the same style, and the parts that are no variant their
// fixed colour, so a partial style still colours the whole window.
TEST(StylePalette, APartTheStyleLeavesOutTakesItsVariantsColour) {
  struct Case {
    const char* file;
    // Every part's colour, in the order of kStyleColours.
    std::array<std::uint32_t, controls::kStylePartCount> expected;
  };
  const Case cases[] = {
      {"Name = Empty\n",
       {0xF0F0F0, 0x000000, 0xF0F0F0, 0x000000, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0x000000, 0x000000, 0xFFFFFF, 0x000000,
        0x000000, 0x000000, 0x000000, 0xF0F0F0}},
      {"Name = Faces\nWindow = #111111\nWindowText = #EEEEEE\n",
       {0x111111, 0xEEEEEE, 0x111111, 0xEEEEEE, 0x111111, 0x111111, 0x111111, 0xEEEEEE, 0xEEEEEE, 0xFFFFFF, 0xEEEEEE,
        0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0x111111}},
      // A variant follows its part's own colour, not that part's fallback.
      {"Name = Buttons\nButton = #222222\nButtonText = #DDDDDD\nBorder = #777777\n",
       {0xF0F0F0, 0x000000, 0x222222, 0xDDDDDD, 0x222222, 0x222222, 0x222222, 0xDDDDDD, 0x777777, 0xFFFFFF, 0x000000,
        0x777777, 0xDDDDDD, 0x777777, 0xF0F0F0}},
      {"Name = Fields\nEdit = #333333\nEditText = #CCCCCC\nHighlight = #0000FF\nStatusBar = #444444\n",
       {0xF0F0F0, 0x000000, 0xF0F0F0, 0x000000, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0x000000, 0x000000, 0x333333, 0xCCCCCC,
        0x0000FF, 0x000000, 0x000000, 0x444444}},
  };
  for (const Case& c : cases) {
    std::optional<controls::Style> style = controls::ParseStyle(c.file);
    ASSERT_TRUE(style) << c.file;
    const controls::StylePalette palette = controls::PaletteOf(*style);
    for (const controls::StylePartRule& rule : controls::kStyleColours) {
      EXPECT_EQ(palette[rule.part], c.expected[static_cast<std::size_t>(rule.part)]) << text::ToUtf8(style->name) << " " << rule.key;
    }
  }
}

// Every part given its own colour shows it, whatever its variant's.
TEST(StylePalette, APartTheStyleNamesKeepsItsOwnColour) {
  controls::Style style{u"Parts", {}};
  for (const controls::StylePartRule& rule : controls::kStyleColours) {
    style.colours[rule.key] = controls::RgbColour{0x102030u + static_cast<std::uint32_t>(rule.part)};
  }
  const controls::StylePalette palette = controls::PaletteOf(style);
  for (const controls::StylePartRule& rule : controls::kStyleColours) {
    EXPECT_EQ(palette[rule.part], style.colours[rule.key]) << rule.key;
  }
}

}  // namespace
