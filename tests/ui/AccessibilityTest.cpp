// SPDX-License-Identifier: MIT
// What assistive technology is told about the real window: the names the
// fields, the list and the display get, that they follow the display and
// change nothing it shows, and the pages Ctrl+Tab turns.
#include <vector>

#include "support/ProgramFixture.h"
#include "support/RecordingPeer.h"

namespace {

using Accessibility = testing_support::ProgramFixture;
using testing_support::RecordingPeer;

TEST_F(Accessibility, FieldsListAndDisplayAreNamedAndTheCaptionsNameTheRest) {
  struct Case {
    controls::Control* control;
    const char16_t* announced;  // empty: the platform's own name, the caption
  };
  const Case cases[] = {
      {Form1->SpinEdit1, u"小时"},       {Form1->SpinEdit2, u"分钟"},     {Form1->SpinEdit3, u"秒"},
      {Form1->ComboBox1, u"操作"},       {Form1->Label1, u"剩余时间 00:00:00"},
      {Form1->Button1, u""},            {Form1->Button_SYSICO, u""},    {Form1->Button2, u""},
      {Form1->Button3, u""},            {Form1->TabSheet1, u""},        {Form1->TabSheet2, u""},
      {Form1->Label3, u""},             {Form1->Edit_SoftVer, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.control->AnnouncedName(), c.announced) << text::ToUtf8(c.control->Name());
  // The window shows what it always showed.
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00");
  EXPECT_EQ(Form1->Button_SYSICO->Caption(), u"托盘");
  EXPECT_EQ(Form1->SpinEdit3->Text(), u"60");
}

TEST_F(Accessibility, TheDisplaysNameFollowsItsCaptionAndItsPeerIsToldOfBoth) {
  std::vector<controls::Property> told;
  Form1->Label1->AttachPeer(std::make_unique<RecordingPeer>(told));
  StartCountdown(u"0", u"0", u"2");
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:01");
  EXPECT_EQ(Form1->Label1->AnnouncedName(), u"剩余时间 00:00:01");
  EXPECT_EQ(told, (std::vector{controls::Property::Caption, controls::Property::AccessibleName}))
      << "the first tick's time, then the name that carries it";

  told.clear();
  Form1->Label1->SetCaption(u"00:00:01");
  EXPECT_TRUE(told.empty()) << "the same caption again tells nothing";

  // An unnamed label is announced by its caption alone, which the platform does.
  std::vector<controls::Property> unnamed;
  Form1->Label2->AttachPeer(std::make_unique<RecordingPeer>(unnamed));
  Form1->Label2->SetCaption(u"elsewhere");
  EXPECT_EQ(unnamed, std::vector{controls::Property::Caption});
  EXPECT_EQ(Form1->Label2->AnnouncedName(), u"");
  Form1->Label1->DetachPeer();
  Form1->Label2->DetachPeer();
}

TEST_F(Accessibility, CtrlTabAndCtrlShiftTabTurnThePagesRoundTheEnds) {
  controls::PageControl& pages = *Form1->PageControl1;
  ASSERT_EQ(pages.ActivePage(), Form1->TabSheet1);
  Form1->SpinEdit1->SetFocus();
  const struct {
    bool forward;
    controls::TabSheet* expected;
  } steps[] = {{true, Form1->TabSheet2}, {true, Form1->TabSheet1}, {false, Form1->TabSheet2}, {false, Form1->TabSheet1}};
  for (const auto& step : steps) {
    Form1->TurnPage(step.forward);
    EXPECT_EQ(pages.ActivePage(), step.expected);
  }
}

}  // namespace

namespace {

using Announcements = testing_support::ProgramFixture;

// What a screen reader is told as a countdown runs: the start with the action
// and the time set, the remaining time on the start button, the milestones
// as the display reaches them, and the end a full tick before the launch.
TEST_F(Announcements, TheCountdownIsSaidFromItsStartToItsEndBeforeTheLaunch) {
  StartCountdown(u"0", u"1", u"1");
  EXPECT_EQ(Form1->Announcement(), u"倒计时开始：关闭计算机，1 分 1 秒");
  EXPECT_EQ(Form1->Button1->AccessibleDescription(), u"剩余时间 00:01:01") << "the time set, before the first tick";
  struct Said {
    int tick;
    const char16_t* announcement;
  };
  const Said milestones[] = {{1, u"还剩 1 分钟"}, {51, u"还剩 10 秒"}, {61, u"倒计时结束：关闭计算机"}};
  int tick = 0;
  for (const Said& said : milestones) {
    Form1->Announce(u"");
    while (tick < said.tick) {
      ASSERT_TRUE(Form1->Timer1->Deliver());
      ++tick;
      if (tick < said.tick) {
        EXPECT_EQ(Form1->Announcement(), u"") << "nothing said at tick " << tick;
      }
    }
    EXPECT_EQ(Form1->Announcement(), said.announcement) << "tick " << tick;
    EXPECT_EQ(Form1->Button1->AccessibleDescription(), u"剩余时间 " + Form1->Label1->Caption()) << "tick " << tick;
  }
  EXPECT_TRUE(ShutdownCalls().empty()) << "the end is said a tick before the action";
  Form1->Announce(u"");
  ASSERT_TRUE(Form1->Timer1->Deliver());
  EXPECT_EQ(ShutdownCalls().size(), 1u);
  EXPECT_EQ(Form1->Announcement(), u"") << "the launch is not said twice";
  EXPECT_EQ(Form1->Button1->AccessibleDescription(), u"倒计时已结束");
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Announcement(), u"倒计时已复位");
  EXPECT_EQ(Form1->Button1->AccessibleDescription(), u"") << "an idle button has no time to tell";
}

TEST_F(Announcements, AStopAnEndFromNothingAndAnActionChangedInTheLastSecondAreSaid) {
  StartCountdown(u"2", u"0", u"0");
  EXPECT_EQ(Form1->Announcement(), u"倒计时开始：关闭计算机，2 小时");
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Announcement(), u"倒计时已停止");

  // From nothing, the only tick launches: it is said first.
  StartCountdown(u"0", u"0", u"0");
  EXPECT_EQ(Form1->Announcement(), u"倒计时开始：关闭计算机，0 秒");
  ASSERT_FALSE(Form1->Timer1->Deliver() && Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Announcement(), u"倒计时结束：关闭计算机");
  EXPECT_EQ(ShutdownCalls().size(), 1u);
  Form1->Button1->Click();

  // The list read at the end is the one said.
  StartCountdown(u"0", u"0", u"1");
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Announcement(), u"倒计时结束：关闭计算机");
  Form1->ComboBox1->Choose(2);
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Announcement(), u"倒计时结束：重启计算机");
  EXPECT_EQ(ShutdownCalls().size(), 2u);
}

TEST_F(Announcements, HidingIsSaidAndTheUnitsLabelAndTheAddressAreMarked) {
  Form1->Button_SYSICO->Click();
  EXPECT_EQ(Form1->Announcement(), u"窗口已隐藏");
  Form1->N1->Click();
  StartCountdown(u"0", u"0", u"9");
  Form1->N2->Click();
  EXPECT_EQ(Form1->Announcement(), u"窗口已隐藏，倒计时继续");
  EXPECT_TRUE(Form1->Label3->AccessibleHidden());
  EXPECT_TRUE(Form1->Label2->ReadingStop());
  EXPECT_FALSE(Form1->Label1->AccessibleHidden() || Form1->Label1->ReadingStop());
}

}  // namespace
