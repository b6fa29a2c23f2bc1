// SPDX-License-Identifier: MIT
// An error raised by a platform call inside any handler is shown in the
// application's error box, once, and the program goes on.
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ProgramFixture.h"

namespace {

using testing_support::ProgramFixture;

// One way to make a handler fail. The name becomes the test's suffix, failingCall is the system
// function that raises, and raise triggers the event. It is a plain function pointer, so its
// lambdas capture nothing and reach the window through Form1.
struct FailingEvent {
  const char* name;
  const char* failingCall;
  void (*raise)();
};

class HandlerError : public ProgramFixture, public ::testing::WithParamInterface<FailingEvent> {};

TEST_P(HandlerError, GoesToTheErrorBoxAndTheProgramGoesOn) {
  System().raises[GetParam().failingCall] = u"Access is denied.";
  GetParam().raise();
  auto boxes = System().CallsTo("MessageBoxW");
  ASSERT_EQ(boxes.size(), 1u) << "shown once, by the outermost handler";
  EXPECT_EQ(boxes[0].Get("text"), "\"Access is denied.\"");
  EXPECT_EQ(boxes[0].Get("title"), "\"Velmora\"");
  EXPECT_FALSE(application->Terminated());

  // The window still answers: a countdown starts and runs to its action.
  System().raises.clear();
  // Drops what the failing event recorded, so the count at the end covers this countdown's launch
  // alone.
  System().ClearCalls();
  Form1->Show();
  // The cases that fail on expiry leave the button at 结束, as FailingTick shows. It has to be reset
  // before Enter can start a new countdown.
  if (Form1->Button1->Caption() == u"结束") Form1->Button1->Click();  // back to 开始
  StartCountdown(u"0", u"0", u"1");
  // A countdown of n seconds takes n + 1 ticks: for 1, the first tick shows 00:00:00 and the
  // second launches the action and stops the timer.
  EXPECT_EQ(TickUntilStopped(5), 2);
  EXPECT_EQ(ShutdownCalls().size(), 1u);
}

// Setting the seconds to 0 is enough, because the other two fields already start at 0. A zero
// countdown launches on its first tick.
void TickToExpiry() {
  Form1->SpinEdit3->TextTyped(u"0");
  Form1->Button1->Click();
  Form1->Timer1->Deliver();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEvent, HandlerError,
    ::testing::Values(FailingEvent{"Update", "OpenAsDesktopUser", [] { Form1->Button3->Click(); }},
                      FailingEvent{"About", "OpenAsDesktopUser", [] { Form1->N4->Click(); }},
                      FailingEvent{"Tick", "ShellExecuteExW", TickToExpiry},
                      FailingEvent{"Show", "ShowWindow", [] { Form1->N1->Click(); }},
                      FailingEvent{"Hide", "ShowWindow", [] { Form1->N2->Click(); }},
                      FailingEvent{"TrayButton", "ShowWindow", [] { Form1->Button_SYSICO->Click(); }},
                      FailingEvent{"TrayDoubleClick", "ShowWindow", [] { Form1->TrayIcon1->DoubleClick(); }},
                      FailingEvent{"Enter", "ShellExecuteExW",
                                   [] {
                                     Form1->SpinEdit3->TextTyped(u"0");
                                     Form1->PressEnter();
                                     Form1->Timer1->Deliver();
                                   }}),
    [](const ::testing::TestParamInfo<FailingEvent>& param) { return std::string(param.param.name); });

using FailingTick = ProgramFixture;

TEST_F(FailingTick, StillEndsTheCountdown) {
  System().raises["ShellExecuteExW"] = u"The system cannot find the file specified.";
  TickToExpiry();
  EXPECT_EQ(Form1->Button1->Caption(), u"结束");
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00");
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_FALSE(Form1->Timer1->Deliver());
}

// An event raised inside a handler belongs to it: its error ends the
// outermost handler, which shows it once; afterwards each event is outermost
// again, and an error of any type gets its box.
TEST(Dispatch, AnErrorOfANestedEventEndsTheOutermostHandler) {
  headless::HeadlessPlatform platform;
  controls::Application application(platform);
  bool outerWentOn = false;
  application.Dispatch([&] {
    application.Dispatch([] { throw std::runtime_error("inner"); });
    outerWentOn = true;
  });
  EXPECT_FALSE(outerWentOn);
  application.Dispatch([] { throw std::runtime_error("later"); });
  application.Dispatch([] { throw 42; });
  std::vector<std::string> texts;
  for (const auto& box : platform.System().CallsTo("MessageBoxW")) texts.push_back(box.Get("text"));
  EXPECT_EQ(texts, (std::vector<std::string>{"\"inner\"", "\"later\"", "\"An unknown error occurred.\""}));
}

}  // namespace
