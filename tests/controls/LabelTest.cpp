// SPDX-License-Identifier: MIT
// The label's auto-size rule, which every platform's peer applies once it
// has measured the caption in the label's font.
#include "controls/Label.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/ProgramFixture.h"

namespace {

std::unique_ptr<controls::Label> MakeLabel(const char* alignment, bool autoSize) {
  auto label = std::make_unique<controls::Label>(nullptr);
  auto identifier = [](const text::String& name) {
    controls::DescriptionValue value;
    value.kind = controls::DescriptionValue::Kind::Identifier;
    value.text = name;
    return value;
  };
  label->LoadProperty("Alignment", identifier(text::FromUtf8(alignment)));
  label->LoadProperty("AutoSize", identifier(autoSize ? u"true" : u"false"));
  return label;
}

bool operator==(const controls::Bounds& a, const controls::Bounds& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(Label, AnAutoSizedLabelTakesItsCaptionsExtentFromTheEdgeItsAlignmentKeeps) {
  struct Case {
    const char* alignment;
    bool autoSize;
    controls::TextExtent caption;
    controls::Bounds fitted;
  };
  const controls::Bounds placed{104, 96, 117, 16};
  const Case cases[] = {
      {"taLeftJustify", true, {168, 21}, {104, 96, 168, 21}},   // grows right and down
      {"taLeftJustify", true, {60, 10}, {104, 96, 60, 10}},     // and shrinks as well
      {"taRightJustify", true, {137, 16}, {84, 96, 137, 16}},   // the right edge stays at 221
      {"taCenter", true, {157, 20}, {84, 96, 157, 20}},         // the centre stays at 162
      {"taLeftJustify", false, {168, 21}, placed},              // no auto-size: as described
      {"taCenter", false, {10, 10}, placed},
  };
  for (const Case& c : cases) {
    std::unique_ptr<controls::Label> label = MakeLabel(c.alignment, c.autoSize);
    EXPECT_TRUE(label->FitToText(placed, c.caption) == c.fitted) << c.alignment << (c.autoSize ? " auto" : " fixed");
  }
}

using MainWindowLabels = testing_support::ProgramFixture;

TEST_F(MainWindowLabels, OnlyTheCountdownDisplayKeepsItsDescribedSize) {
  EXPECT_FALSE(Form1->Label1->AutoSize());
  EXPECT_TRUE(Form1->Label2->AutoSize());
  EXPECT_TRUE(Form1->Label3->AutoSize());
  EXPECT_TRUE(Form1->GroupBox1->FillsParent());
  EXPECT_TRUE(Form1->GroupBox2->FillsParent());
}

}  // namespace
