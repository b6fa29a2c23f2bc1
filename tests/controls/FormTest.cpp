// SPDX-License-Identifier: MIT
// The form's own behaviour through the real main window: Enter and focus,
// and what the loader refuses.
#include "support/ProgramFixture.h"

namespace {

using Form = testing_support::ProgramFixture;

TEST_F(Form, EnterClicksTheDefaultButtonWithoutMovingTheFocus) {
  Form1->SpinEdit2->SetFocus();
  Form1->SpinEdit2->TextTyped(u"99");  // out of range, but the field keeps the focus
  Form1->PressEnter();
  EXPECT_EQ(Form1->Button1->Caption(), u"停止");
  EXPECT_EQ(Form1->ActiveControl(), Form1->SpinEdit2);
  EXPECT_EQ(Form1->SpinEdit2->Text(), u"99");
  EXPECT_EQ(core::CountMinutes, 99);
}

TEST_F(Form, MovingTheFocusClampsTheFieldLeft) {
  Form1->SpinEdit3->SetFocus();
  Form1->SpinEdit3->TextTyped(u"75");
  Form1->FocusMoved(Form1->ComboBox1);
  EXPECT_EQ(Form1->SpinEdit3->Text(), u"60");
  EXPECT_EQ(Form1->ActiveControl(), Form1->ComboBox1);
}

TEST_F(Form, EnterDoesNothingWhenTheDefaultButtonIsDisabled) {
  Form1->Button1->SetEnabled(false);
  Form1->PressEnter();
  EXPECT_EQ(Form1->Button1->Caption(), u"开始");
}

// A description the loader must refuse, each with the reason it names.
TEST(FormLoader, RefusesDescriptionsThatDoNotFitTheWindow) {
  struct Case {
    const char* description;
    const char* reason;
  };
  const Case cases[] = {
      {"object Form1: TForm2\nend\n", "not a TForm1"},
      {"object Form1: TForm1\n  object X: Gadget\n  end\nend\n", "unknown kind"},
      {"object Form1: TForm1\n  Colour = 1\nend\n", "unknown property"},
      {"object Form1: TForm1\n  OnCreate = NoSuchHandler\nend\n", "no handler"},
      {"object Form1: TForm1\n  object N1: MenuItem\n  end\nend\n", "outside a popup menu"},
      {"object Form1: TForm1\n  object TabSheet1: TabSheet\n  end\nend\n", "outside a page control"},
      {"object Form1: TForm1\nend\n", "is missing"},  // the published components
  };
  for (const Case& c : cases) {
    headless::HeadlessPlatform platform;
    platform.OverrideResource(u"RCDATA", u"TFORM1", std::string(c.description));
    controls::Application application(platform);
    ::Application = &application;
    try {
      application.CreateForm(Form1);
      ADD_FAILURE() << "accepted: " << c.description;
    } catch (const controls::DescriptionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
    ::Application = nullptr;
    Form1 = nullptr;
  }
}

// The list's selection in the description names one of its items or none;
// any other index would be read past the end of the items.
TEST(FormLoader, RefusesASelectionOutsideTheList) {
  const std::string designedLine = "ItemIndex = 0";
  for (std::string index : {"3", "-2", "-1"}) {
    headless::HeadlessPlatform platform;
    std::string description = *platform.LoadResource(u"RCDATA", u"TFORM1");
    ASSERT_NE(description.find(designedLine), std::string::npos);
    description.replace(description.find(designedLine), designedLine.size(), "ItemIndex = " + index);
    platform.OverrideResource(u"RCDATA", u"TFORM1", description);
    controls::Application application(platform);
    ::Application = &application;
    try {
      application.CreateForm(Form1);
      EXPECT_EQ(index, "-1") << "accepted ItemIndex " << index;
      EXPECT_EQ(Form1->ComboBox1->Text(), u"");
    } catch (const controls::DescriptionError& error) {
      EXPECT_NE(index, "-1") << error.what();
      EXPECT_NE(std::string(error.what()).find("ItemIndex " + index), std::string::npos) << error.what();
    }
    application.DestroyForms();
    ::Application = nullptr;
    Form1 = nullptr;
  }
}

}  // namespace
