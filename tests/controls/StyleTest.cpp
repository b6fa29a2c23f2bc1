#include "controls/Style.h"

#include <gtest/gtest.h>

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
