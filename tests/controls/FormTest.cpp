// SPDX-License-Identifier: MIT
// The form's own behaviour through the real main window: Enter and focus,
// and what the loader refuses.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Kinds.h"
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

// With no page active (the code took it away), Ctrl+Tab starts at the first
// page and Ctrl+Shift+Tab at the last.
TEST_F(Form, TurningPagesWithNoneActiveStartsAtAnEnd) {
  controls::PageControl& pages = *Form1->PageControl1;
  pages.SetActivePage(nullptr);
  pages.SelectNextPage(true);
  EXPECT_EQ(pages.ActivePage(), Form1->TabSheet1);
  pages.SetActivePage(nullptr);
  pages.SelectNextPage(false);
  EXPECT_EQ(pages.ActivePage(), Form1->TabSheet2);
}
// Which button Enter presses, from where the focus is and which page shows;
// every push button's handler is replaced by one that says its name.
TEST_F(Form, EnterPressesTheFocusedButtonElseTheDefaultOneWhenItCanTakeTheFocus) {
  struct Case {
    const char* focus;  // a control's name, or "" for none
    int page;           // the page shown when Enter is pressed
    const char* before; // first: "", "ctrl+tab", "disable"/"hide" Button1, "disable focus"
    const char* pressed;  // the button whose handler runs, or "" for none
  };
  const Case cases[] = {
      {"", 0, "", "Button1"},
      {"Button_SYSICO", 0, "", "Button_SYSICO"},
      {"Button1", 0, "", "Button1"},
      {"Button2", 0, "", "Button2"},
      {"Button3", 0, "", "Button3"},
      {"SpinEdit1", 0, "", "Button1"},
      {"SpinEdit2", 0, "", "Button1"},
      {"SpinEdit3", 0, "", "Button1"},
      {"ComboBox1", 0, "", "Button1"},
      {"PageControl1", 0, "", "Button1"},
      {"PageControl1", 1, "", ""},
      {"", 1, "", ""},
      {"Button3", 1, "", "Button3"},
      {"Button_SYSICO", 1, "", "Button_SYSICO"},
      {"SpinEdit3", 1, "ctrl+tab", ""},  // the focus went to the tabs with the page
      {"SpinEdit1", 0, "disable", ""},
      {"SpinEdit1", 0, "hide", ""},
      {"Button2", 0, "disable focus", "Button1"},  // a disabled button cannot hold the focus
  };
  std::string pressed;
  for (const auto& component : Form1->Components()) {
    if (auto* button = controls::As<controls::Button>(component.get())) {
      button->OnClick = [&pressed, button] { pressed = text::ToUtf8(button->Name()); };
    }
  }
  for (const Case& c : cases) {
    pressed.clear();
    Form1->FocusMoved(nullptr);
    Form1->PageControl1->SetActivePage(Form1->TabSheet1);
    for (controls::Control* button : {Form1->Button1, Form1->Button2}) {
      button->SetEnabled(true);
      button->SetVisible(true);
    }
    auto* focus = controls::As<controls::Control>(Form1->FindComponent(text::FromUtf8(c.focus)));
    if (focus != nullptr) focus->SetFocus();
    const std::string before = c.before;
    if (before == "ctrl+tab") {
      Form1->TurnPage(true);
      EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1) << c.focus;
    } else if (before == "disable") {
      Form1->Button1->SetEnabled(false);
    } else if (before == "hide") {
      Form1->Button1->SetVisible(false);
    } else if (before == "disable focus") {
      focus->SetEnabled(false);
    }
    Form1->PageControl1->SetActivePage(Form1->PageControl1->Page(c.page));
    std::string what = std::string(c.focus) + " page " + std::to_string(c.page) + " " + c.before;
    controls::Button* ring = Form1->EnterButton();
    EXPECT_EQ(ring != nullptr ? text::ToUtf8(ring->Name()) : "", c.pressed) << what;
    EXPECT_TRUE(ring == nullptr || ring->AnswersEnter()) << what;
    controls::Control* focusBefore = Form1->ActiveControl();
    Form1->PressEnter();
    EXPECT_EQ(pressed, c.pressed) << what;
    EXPECT_EQ(Form1->ActiveControl(), focusBefore) << what;
  }
}

TEST_F(Form, TurningThePageTakesTheFocusOffTheControlsItHides) {
  Form1->SpinEdit3->SetFocus();
  Form1->PageControl1->SetActivePage(Form1->TabSheet2);
  EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
  EXPECT_FALSE(Form1->SpinEdit3->CanFocus());
  // A control that stays in sight keeps it.
  Form1->Button3->SetFocus();
  Form1->TurnPage(true);
  EXPECT_EQ(Form1->ActiveControl(), Form1->Button3);
  EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->TabSheet1);
}

// While a countdown runs, Enter meant for another button never stops it, and
// on the 关于 page it neither stops nor starts one.
TEST_F(Form, EnterForAnotherButtonLeavesARunningCountdownAlone) {
  StartCountdown(u"0", u"1", u"0");
  ASSERT_EQ(Form1->Button1->Caption(), u"停止");
  Form1->Button3->SetFocus();
  Form1->PressEnter();
  EXPECT_EQ(CallLines().size(), 1u);  // the web page opened, nothing else
  Form1->SpinEdit1->SetFocus();
  Form1->TurnPage(true);
  Form1->PressEnter();
  EXPECT_EQ(Form1->Button1->Caption(), u"停止");
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

TEST_F(Form, TabVisitsTheControlsThatCanTakeTheFocusInTabOrder) {
  auto walk = [](bool forward, int steps) {
    std::vector<std::string> names;
    for (int i = 0; i < steps; ++i) {
      controls::Control* next = Form1->NextTabStop(forward);
      names.push_back(next != nullptr ? text::ToUtf8(next->Name()) : "(none)");
      if (next != nullptr) next->SetFocus();
    }
    return names;
  };
  using Names = std::vector<std::string>;
  Form1->Button_SYSICO->SetFocus();
  EXPECT_EQ(walk(true, 9), (Names{"PageControl1", "Button1", "SpinEdit1", "SpinEdit2", "SpinEdit3", "ComboBox1",
                                  "Button2", "Button3", "Button_SYSICO"}));
  EXPECT_EQ(walk(false, 3), (Names{"Button3", "Button2", "ComboBox1"}));
  Form1->PageControl1->SetActivePage(Form1->TabSheet2);
  // The 关于 page's address is a stop for a screen reader to read it.
  EXPECT_EQ(walk(true, 5), (Names{"Label2", "Button2", "Button3", "Button_SYSICO", "PageControl1"}));
  EXPECT_EQ(walk(false, 3), (Names{"Button_SYSICO", "Button3", "Button2"}));
}

// The order both platforms give a container's children for the keyboard:
// by tab order, the controls without one (-1) after the others, ties as the
// description lists them.
TEST(TabOrder, OrderedChildrenFirstThenTheUnorderedTiesAsDescribed) {
  struct Case {
    std::vector<int> tabOrders;  // of the children, as described
    std::vector<int> expected;   // the children's places in the description
  };
  const Case cases[] = {
      {{}, {}},
      {{2, 0, 1}, {1, 2, 0}},
      {{-1, 1, 0}, {2, 1, 0}},
      {{-1, 0, -1, 0}, {1, 3, 0, 2}},
      {{3, -1, 3, 1}, {3, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    controls::GroupBox parent(nullptr);
    std::vector<std::unique_ptr<controls::Button>> children;
    for (int order : c.tabOrders) {
      children.push_back(std::make_unique<controls::Button>(nullptr));
      controls::DescriptionValue value;
      value.integer = order;
      ASSERT_TRUE(children.back()->LoadProperty("TabOrder", value));
      children.back()->SetParent(&parent);
      parent.AddChild(children.back().get());
    }
    std::vector<int> places;
    for (const controls::Control* child : controls::ChildrenInTabOrder(parent)) {
      places.push_back(static_cast<int>(
          std::find_if(children.begin(), children.end(), [child](const auto& made) { return made.get() == child; }) -
          children.begin()));
    }
    EXPECT_EQ(places, c.expected) << ::testing::PrintToString(c.tabOrders);
  }
}

// Creates the main window from a description as the program does: the
// loader's error, or none when the window was made.
std::optional<std::string> RefusalOf(const std::string& description) {
  headless::HeadlessPlatform platform;
  platform.OverrideResource(u"RCDATA", u"TFORM1", description);
  controls::Application application(platform);
  controls::TheApplication = &application;
  std::optional<std::string> refusal;
  try {
    application.CreateForm(Form1);
  } catch (const controls::DescriptionError& error) {
    refusal = error.what();
  }
  application.DestroyForms();
  controls::TheApplication = nullptr;
  Form1 = nullptr;
  return refusal;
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
    std::optional<std::string> refusal = RefusalOf(c.description);
    if (!refusal) {
      ADD_FAILURE() << "accepted: " << c.description;
      continue;
    }
    EXPECT_NE(refusal->find(c.reason), std::string::npos) << *refusal;
  }
}

std::string ShippedDescription() { return *headless::HeadlessPlatform().LoadResource(u"RCDATA", u"TFORM1"); }

int LineOf(const std::string& description, std::size_t at) {
  const auto end = description.begin() + static_cast<std::ptrdiff_t>(at);
  return 1 + static_cast<int>(std::count(description.begin(), end, '\n'));
}

// The shipped window with one line edited. A value of the wrong kind or an
// unknown name is refused, said once with the line it stands on (or for the
// whole window where no line is to blame); the names the format knows load.
TEST(FormLoader, ChecksEveryValueOfTheShippedWindow) {
  struct Edit {
    const char* from;
    const char* to;
    const char* reason;  // null: loads
    bool onItsLine = true;
  };
  const Edit edits[] = {
      {"Alignment = taCenter", "Alignment = 'taCenter'", "one of taLeftJustify, taRightJustify, taCenter was expected"},
      {"Alignment = taCenter", "Alignment = taMiddle", "one of taLeftJustify, taRightJustify, taCenter was expected"},
      {"Alignment = taCenter", "Alignment = taRightJustify", nullptr},
      {"Font.Style = [fsBold]", "Font.Style = [fsItalic]", "fsBold was expected"},
      {"Font.Style = [fsBold]", "Font.Style = []", nullptr},
      {"Style = csDropDownList", "Style = csDropDown", "csDropDownList was expected"},
      {"Style = tsButtons", "Style = 'tsButtons'", "one of tsTabs, tsButtons was expected"},
      {"Style = tsButtons", "Style = tsTabs", nullptr},
      {"Align = alTop", "Align = alClient", "alTop was expected"},
      {"Align = alClient", "Align = alTop", "alClient was expected"},
      {"ActivePage = TabSheet1", "ActivePage = 'TabSheet1'", "a name was expected"},
      {"PopupMenu = PopupMenu1", "PopupMenu = 'PopupMenu1'", "a name was expected"},
      {"OnClick = Button1Click", "OnClick = 'Button1Click'", "a name was expected"},
      {"Items = ('关闭计算机', '注销计算机', '重启计算机')", "Items = [a]", "a list was expected"},
      {"Position = poDesktopCenter", "Position = 'poDesktopCenter'", "one of poDesigned"},
      {"Position = poDesktopCenter", "Position = poScreenCenter", nullptr},
      {"BorderStyle = bsSingle", "BorderStyle = 1", "one of bsNone"},
      {"BorderStyle = bsSingle", "BorderStyle = bsSizeable", nullptr},
      {"BorderIcons = [biMinimize]", "BorderIcons = ('biMinimize')", "a set was expected"},
      {"BorderIcons = [biMinimize]", "BorderIcons = [biSystemMenu, biMinimize]", nullptr},
      {"ClientWidth = 338", "ClientWidth = 'wide'", "a 32-bit integer was expected"},
      {"Transparent = true", "Transparent = 1", "true or false was expected"},
      {"object Label3: Label", "object Label1: Label", "a second Label1"},
      {"  object Timer1: Timer", "  object Timer2: Timer\n  end\n  object Timer1: Timer",
       "components beyond the published ones", false},
  };
  const std::string shipped = ShippedDescription();
  for (const Edit& edit : edits) {
    std::string description = shipped;
    const std::size_t at = description.find(edit.from);
    ASSERT_NE(at, std::string::npos) << edit.from;
    description.replace(at, std::string_view(edit.from).size(), edit.to);
    std::optional<std::string> refusal = RefusalOf(description);
    if (edit.reason == nullptr) {
      EXPECT_FALSE(refusal) << edit.to << ": " << *refusal;
      continue;
    }
    if (!refusal) {
      ADD_FAILURE() << "accepted: " << edit.to;
      continue;
    }
    const std::string place = edit.onItsLine ? "window description, line " + std::to_string(LineOf(shipped, at)) + ": "
                                             : std::string("window description: ");
    EXPECT_EQ(refusal->substr(0, place.size() + std::string_view(edit.reason).size()), place + edit.reason) << edit.to;
    EXPECT_EQ(refusal->find("window description", 1), std::string::npos) << "said once: " << *refusal;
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
    controls::TheApplication = &application;
    try {
      application.CreateForm(Form1);
      EXPECT_EQ(index, "-1") << "accepted ItemIndex " << index;
      EXPECT_EQ(Form1->ComboBox1->Text(), u"");
    } catch (const controls::DescriptionError& error) {
      EXPECT_NE(index, "-1") << error.what();
      EXPECT_NE(std::string(error.what()).find("ItemIndex " + index), std::string::npos) << error.what();
    }
    application.DestroyForms();
    controls::TheApplication = nullptr;
    Form1 = nullptr;
  }
}

}  // namespace
