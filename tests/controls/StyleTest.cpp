// SPDX-License-Identifier: MIT
#include "controls/Style.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "res/EmbeddedResources.h"

namespace {

TEST(Style, ReadsNameAndColours) {
  auto style = controls::ParseStyle("# c\nName = Amethyst Kamri\r\nWindow = #2d1F45\n\nButton=#000001\n");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->name, u"Amethyst Kamri");
  EXPECT_EQ(style->Colour("Window", 0), 0x2D1F45u);
  EXPECT_EQ(style->Colour("Button", 0), 1u);
  EXPECT_EQ(style->Colour("Edit", 7), 7u);
}

TEST(Style, RefusesMalformedFiles) {
  for (const char* file : {"", "Window = #000000\n", "Name = X\nWindow = red\n", "Name = X\nWindow\n",
                           "Name = X\nWindow = #12345\n"}) {
    EXPECT_FALSE(controls::ParseStyle(file)) << file;
  }
}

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
  for (const char* part : controls::kStyleColours) EXPECT_TRUE(style->colours.count(part) == 1) << part;
  std::set<std::string> listed(std::begin(controls::kStyleColours), std::end(controls::kStyleColours));
  for (const auto& [part, colour] : style->colours) EXPECT_EQ(listed.count(part), 1u) << part << " is not a part";
}

}  // namespace
