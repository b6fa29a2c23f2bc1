// SPDX-License-Identifier: MIT
#include "controls/Description.h"

#include <gtest/gtest.h>

namespace {

using controls::DescriptionValue;

// Feeds one small form through the parser and checks each kind of value it can return. The doubled
// quote inside a quoted string stands for one quote, so 'it''s 时' reads as it's 时.
TEST(Description, ReadsObjectsPropertiesAndValues) {
  auto root = controls::ParseDescription(
      "# comment\n"
      "object Form1: TForm1\n"
      "  Caption = 'it''s 时'\n"
      "  Left = -12\n"
      "  Visible = false\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Items = ('a', 'b c')\n"
      "  object Button1: Button\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.name, u"Form1");
  EXPECT_EQ(root.kind, "TForm1");
  // The count covers the form's own properties only, as the nested button goes into children. A
  // wrong count ends the test here, before the indexes below could run past the end.
  ASSERT_EQ(root.properties.size(), 5u);
  EXPECT_EQ(root.properties[0].value.text, u"it's 时");
  EXPECT_EQ(root.properties[1].value.integer, -12);
  // The word false stays an identifier here, so turning it into a boolean is left to whoever loads
  // the property.
  EXPECT_EQ(root.properties[2].value.kind, DescriptionValue::Kind::Identifier);
  EXPECT_EQ(root.properties[3].key, "Font.Style");
  EXPECT_EQ(root.properties[3].value.items, (std::vector<std::u16string>{u"fsBold", u"fsItalic"}));
  EXPECT_EQ(root.properties[4].value.items, (std::vector<std::u16string>{u"a", u"b c"}));
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].kind, "Button");
}

// The faults, in order: a string left open, a missing value, a missing end, one end too many, no
// colon before the kind, and an integer too large to hold.
TEST(Description, RejectsMalformedTextWithItsLine) {
  const char* broken[] = {
      "object Form1: TForm1\n  Caption = 'open\nend\n",
      "object Form1: TForm1\n  Left = \nend\n",
      "object Form1: TForm1\n",
      "object Form1: TForm1\nend\nend\n",
      "object Form1 TForm1\nend\n",
      "object Form1: TForm1\n  Left = 99999999999999999999\nend\n",
  };
  for (const char* text : broken) {
    EXPECT_THROW(controls::ParseDescription(text), controls::DescriptionError) << text;
  }
  try {
    controls::ParseDescription("object A: B\n\n  X = 'y\nend\n");
    FAIL();
  } catch (const controls::DescriptionError& error) {
    EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
  }
}

}  // namespace
