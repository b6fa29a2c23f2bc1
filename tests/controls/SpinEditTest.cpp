// SPDX-License-Identifier: MIT
#include "controls/SpinEdit.h"

#include <gtest/gtest.h>

#include "controls/Description.h"

namespace {

// A field as the window's minutes field: 0 to 60.
class SpinEditTest : public ::testing::Test {
 protected:
  controls::SpinEdit field{nullptr};
  void SetUp() override {
    // The limits go in through LoadProperty, the same way a parsed description would set them.
    field.LoadProperty("MinValue", {controls::DescriptionValue::Kind::Integer, 0, {}, {}});
    field.LoadProperty("MaxValue", {controls::DescriptionValue::Kind::Integer, 60, {}, {}});
  }
};

// Value() does not apply the upper limit: 99 reads as 99 although MaxValue is 60. Text that is not
// wholly a 32-bit integer, such as "12a" or " 12", reads as MinValue, which is 0 here.
TEST_F(SpinEditTest, ValueReadsTheWholeTextAsA32BitIntegerElseMinValue) {
  struct Case {
    const char16_t* text;
    int value;
  };
  // The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
  for (Case c : {Case{u"42", 42}, Case{u"-7", -7}, Case{u"+5", 5}, Case{u"007", 7}, Case{u"99", 99},
                 Case{u"2147483647", 2147483647}, Case{u"-2147483648", -2147483647 - 1},
                 Case{u"2147483648", 0}, Case{u"-2147483649", 0}, Case{u"99999999999999999999", 0}, Case{u"", 0},
                 Case{u"-", 0}, Case{u"abc", 0}, Case{u"12a", 0}, Case{u" 12", 0}, Case{u"1 2", 0},
                 Case{u"0x10", 0}, Case{u"１２", 0}}) {
    field.TextTyped(c.text);
    EXPECT_EQ(field.Value(), c.value) << text::ToUtf8(c.text);
    EXPECT_EQ(field.Text(), c.text) << "reading never rewrites the text";
  }
}

TEST_F(SpinEditTest, FocusLossAndArrowsKeepTheValueInRange) {
  struct Case {
    const char16_t* typed;
    const char16_t* afterFocusLoss;
    const char16_t* afterUp;
    const char16_t* afterDown;
  };
  // A step moves from the value as it reads, then brings it into range.
  for (Case c : {Case{u"30", u"30", u"31", u"29"}, Case{u"99", u"60", u"60", u"60"},
                 Case{u"-5", u"0", u"0", u"0"}, Case{u"60", u"60", u"60", u"59"},
                 Case{u"abc", u"0", u"1", u"0"}, Case{u"2147483647", u"60", u"60", u"60"},
                 Case{u"-2147483648", u"0", u"0", u"0"}}) {
    field.TextTyped(c.typed);
    field.FocusLost();
    EXPECT_EQ(field.Text(), c.afterFocusLoss) << text::ToUtf8(c.typed);
    // The text is typed again before each step because the action before it rewrote the field.
    // With 99 typed, StepDown goes to 98 and is brought down to 60; starting from the already
    // clamped 60 it would give 59.
    field.TextTyped(c.typed);
    // From 2147483647 a step up has to end at 60, so the addition must not overflow before the
    // clamp.
    field.StepUp();
    EXPECT_EQ(field.Text(), c.afterUp) << text::ToUtf8(c.typed);
    field.TextTyped(c.typed);
    field.StepDown();
    EXPECT_EQ(field.Text(), c.afterDown) << text::ToUtf8(c.typed);
  }
}

}  // namespace
