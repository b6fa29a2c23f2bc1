// SPDX-License-Identifier: MIT
// The countdown driven through the real window: fields, button, label, list
// and timer, exactly as the user reaches them.
#include <limits>

#include "support/ProgramFixture.h"

namespace {

using testing_support::ProgramFixture;
using Countdown = ProgramFixture;

// One start of the countdown and what it must show. Ticks count from 1, and the two tick numbers
// differ by one unless the countdown starts with nothing left.
struct TickCase {
  const char16_t* hours;
  const char16_t* minutes;
  const char16_t* seconds;
  const char16_t* firstTick;  // the label after one tick
  int zeroShownAt;            // the tick that first shows "00:00:00"
  int launchedAt;             // the tick that launches the action
};

// Joins the window fixture to the parameter, so each case runs in a fixture of its own.
class CountdownSequence : public ProgramFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(CountdownSequence, ShowsTheRemainingTimeAndLaunchesOneTickAfterZero) {
  const TickCase& c = GetParam();
  StartCountdown(c.hours, c.minutes, c.seconds);
  ASSERT_EQ(Form1->Button1->Caption(), u"停止");
  ASSERT_TRUE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00") << "the label is first written at the first tick";

  // Zero means not seen yet, which is unambiguous because the first tick is number 1.
  int zeroShownAt = 0;
  int tick = 0;
  // The limit only ends a run whose timer fails to stop; the longest case needs 3662 ticks.
  while (Form1->Timer1->Enabled() && tick < 40000) {
    ++tick;
    // Checked before each delivery, so a launch on any tick but the last fails at the next pass.
    // The launching tick also stops the timer and thereby ends the loop.
    ASSERT_TRUE(ShutdownCalls().empty()) << "launched before tick " << tick;
    Form1->Timer1->Deliver();
    if (tick == 1) {
      EXPECT_EQ(Form1->Label1->Caption(), c.firstTick);
    }
    // Read only after a delivery, because the label already shows "00:00:00" before the first
    // tick.
    if (zeroShownAt == 0 && Form1->Label1->Caption() == u"00:00:00") zeroShownAt = tick;
  }
  EXPECT_EQ(zeroShownAt, c.zeroShownAt);
  EXPECT_EQ(tick, c.launchedAt);
  EXPECT_EQ(Form1->Button1->Caption(), u"结束");
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00");
  ASSERT_EQ(ShutdownCalls().size(), 1u);
  EXPECT_EQ(ShutdownCalls()[0].Get("parameters"), "\"-s -t 0\"");
}

// While minutes remain, the seconds run from 60 down to 1 and the next tick takes a minute and
// shows 60 again. So 0:2:0 shows 00:01:60 at tick 1, 00:00:60 at tick 61 and zero at tick 121,
// then launches at 122. For the same reason 0:1:0 and 0:1:1 behave alike. A start at zero or below
// shows zero and launches on the same tick.
INSTANTIATE_TEST_SUITE_P(
    Starts, CountdownSequence,
    ::testing::Values(TickCase{u"0", u"0", u"60", u"00:00:59", 60, 61},
                      TickCase{u"0", u"1", u"0", u"00:00:60", 61, 62},
                      TickCase{u"0", u"1", u"1", u"00:00:60", 61, 62},
                      TickCase{u"1", u"0", u"0", u"00:60:60", 3661, 3662},
                      TickCase{u"0", u"2", u"0", u"00:01:60", 121, 122},
                      TickCase{u"0", u"0", u"1", u"00:00:00", 1, 2},
                      TickCase{u"0", u"0", u"0", u"00:00:00", 1, 1},
                      TickCase{u"-5", u"0", u"0", u"00:00:00", 1, 1}));

// Two digits are a minimum width, not a limit, and a minus sign is not counted in it: -3 prints as
// -03.
TEST_F(Countdown, WideHoursPrintInFull) {
  StartCountdown(u"9999", u"0", u"0");
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Label1->Caption(), u"9998:60:60");
  EXPECT_EQ(core::FormatRemaining(120, 5, 7), u"120:05:07");
  EXPECT_EQ(core::FormatRemaining(-3, 0, 4), u"-03:00:04");
}

// A stopped countdown is not resumed. The second start takes the 10 now in the seconds field, so
// its first tick shows 9 and not 24.
TEST_F(Countdown, StopThenStartReloadsFromTheFields) {
  StartCountdown(u"0", u"0", u"30");
  for (int i = 0; i < 5; ++i) Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:25");

  Form1->Button1->Click();  // stop
  EXPECT_EQ(Form1->Button1->Caption(), u"开始");
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_FALSE(Form1->Label1->Visible());
  EXPECT_FALSE(Form1->Timer1->Deliver()) << "a stopped timer delivers nothing";

  Form1->SpinEdit3->TextTyped(u"10");
  Form1->Button1->Click();  // start again
  EXPECT_TRUE(Form1->Label1->Visible());
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:25") << "the old time stays until the first tick";
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:09");
  EXPECT_TRUE(ShutdownCalls().empty());
}

// A finished countdown needs two clicks to run again: the first only returns to idle, the second
// starts. The call count stays at 1 to show that the reset launches nothing.
TEST_F(Countdown, ClickAfterFinishedResetsWithoutLaunchingThenStartsAgain) {
  StartCountdown(u"0", u"0", u"0");
  Form1->Timer1->Deliver();
  ASSERT_EQ(Form1->Button1->Caption(), u"结束");
  ASSERT_EQ(ShutdownCalls().size(), 1u);

  Form1->Button1->Click();
  EXPECT_EQ(Form1->Button1->Caption(), u"开始");
  EXPECT_FALSE(Form1->Label1->Visible());
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(ShutdownCalls().size(), 1u);

  Form1->Button1->Click();
  EXPECT_EQ(Form1->Button1->Caption(), u"停止");
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

TEST_F(Countdown, TheActionIsReadAtExpiry) {
  struct Case {
    int chosen;
    const char* parameters;
  };
  for (Case c : {Case{0, "\"-s -t 0\""}, Case{1, "\"-l\""}, Case{2, "\"-r -t 0\""}}) {
    System().ClearCalls();
    // Each case starts from the first action, so what is launched at the end can only match if the
    // list is read again at expiry.
    Form1->ComboBox1->Choose(0);
    StartCountdown(u"0", u"0", u"2");
    Form1->Timer1->Deliver();
    // One of the three ticks that a start at 2 seconds needs has passed, so the choice changes
    // well before the launch.
    Form1->ComboBox1->Choose(c.chosen);  // changed while counting
    TickUntilStopped(10);
    ASSERT_EQ(ShutdownCalls().size(), 1u) << c.chosen;
    EXPECT_EQ(ShutdownCalls()[0].Get("parameters"), c.parameters);
    // The countdown is finished at this point; without this click the next case would not begin
    // from idle.
    Form1->Button1->Click();  // back to idle
  }
}

// With no item selected the countdown still runs to its finished state, but no command is sent.
TEST_F(Countdown, NoActionWhenTheListSelectsNothing) {
  Form1->ComboBox1->SetItemIndex(-1);
  StartCountdown(u"0", u"0", u"0");
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Button1->Caption(), u"结束");
  EXPECT_TRUE(ShutdownCalls().empty());
}

// Typed values are used as they stand when Enter submits them, so the
// arithmetic meets the ends of the 32-bit range.
TEST_F(Countdown, ExtremeTypedValuesNeverOverflow) {
  struct Case {
    const char16_t* hours;
    const char16_t* minutes;
    const char16_t* seconds;
    const char16_t* firstTick;
  };
  // Seconds or minutes at or below zero count as used up, so the next larger field is reduced and
  // they restart at 60: 5 hours with the lowest seconds gives 04:60:60. Subtracting 1 from that
  // lowest value first would overflow. With all three at the top, only the seconds drop, to
  // 2147483646.
  for (Case c : {Case{u"5", u"0", u"-2147483648", u"04:60:60"}, Case{u"5", u"-2147483648", u"0", u"04:60:60"},
                 Case{u"1", u"-2147483648", u"-2147483648", u"00:60:60"},
                 Case{u"2147483647", u"2147483647", u"2147483647", u"2147483647:2147483647:2147483646"},
                 Case{u"-2147483648", u"-2147483648", u"-2147483648", u"00:00:00"}}) {
    // The case before leaves the countdown running with the stop caption; putting the idle caption
    // back lets the next one start afresh.
    Form1->Button1->SetCaption(u"开始");
    StartCountdown(c.hours, c.minutes, c.seconds);
    Form1->Timer1->Deliver();
    EXPECT_EQ(Form1->Label1->Caption(), c.firstTick);
  }
}

}  // namespace
