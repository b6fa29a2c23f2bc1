// SPDX-License-Identifier: MIT
#include "text/Utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripsChineseAndAstralText) {
  // The last sample needs a surrogate pair, two UTF-16 units that become four UTF-8 bytes.
  const std::u16string samples[] = {u"", u"Velmora1.0.20140808", u"关闭计算机", u"时 分 秒", u"\U0001F600x"};
  for (const auto& sample : samples) EXPECT_EQ(text::FromUtf8(text::ToUtf8(sample)), sample);
  EXPECT_EQ(text::ToUtf8(u"开始"), "\xE5\xBC\x80\xE5\xA7\x8B");
}

TEST(Utf, BrokenInputBecomesReplacementCharacters) {
  // The literal is split because a hex escape would otherwise take the b as another digit.
  EXPECT_EQ(text::FromUtf8("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(text::FromUtf8("\xE5\xBC"), u"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(text::FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(text::ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
