// SPDX-License-Identifier: MIT
#include "core/PowerActions.h"

#include "support/ProgramFixture.h"

namespace {

using PowerActions = testing_support::ProgramFixture;

TEST_F(PowerActions, EachCodeOpensTheShutdownToolOnceOwnedByTheApplicationWindow) {
  struct Case {
    int code;
    const char* parameters;
  };
  for (Case c : {Case{0, "\"-s -t 0\""}, Case{1, "\"-l\""}, Case{2, "\"-r -t 0\""}, Case{3, "\"-a\""}}) {
    System().ClearCalls();
    core::RunShutdownCommand(c.code, application->Handle());
    // Never through the desktop user's shell, which is there: the tool must run elevated.
    ASSERT_EQ(CallLines().size(), 1u);
    EXPECT_EQ(CallLines()[0], std::string("os ShellExecuteExW owner=application verb=\"open\" file=\"shutdown.exe\" "
                                          "parameters=") +
                                  c.parameters + " directory=null show=1");
  }
}

TEST_F(PowerActions, CodesOutsideTheTableDoNothing) {
  for (int code : {4, -1, 100, std::numeric_limits<int>::min()}) core::RunShutdownCommand(code, application->Handle());
  EXPECT_TRUE(System().Calls().empty());
}

// A platform without the tool reads the action back from its arguments, and
// from nothing else.
TEST_F(PowerActions, TheArgumentsTellTheirActionBack) {
  for (int code : {0, 1, 2, 3}) EXPECT_EQ(core::ActionCodeOf(*core::ShutdownParameters(code)), code);
  for (const char16_t* other : {u"", u"-s", u"-s -t 0 ", u"/s /t 0", u"-S -T 0", u"-r -t 0 -f"}) {
    EXPECT_EQ(core::ActionCodeOf(other), std::nullopt) << text::ToUtf8(other);
  }
}

// What a platform without the tool is asked for: the tool by its name in any
// case of its letters, with arguments of the table, and nothing else.
TEST(ShutdownToolAction, IsTheToolsActionOnlyForTheToolAndTheTablesArguments) {
  using core::PowerAction;
  struct Case {
    const char16_t* file;
    std::optional<text::String> parameters;
    std::optional<PowerAction> action;
  };
  const Case cases[] = {
      {u"shutdown.exe", u"-s -t 0", PowerAction::ShutDown},
      {u"shutdown.exe", u"-l", PowerAction::LogOff},
      {u"Shutdown.EXE", u"-r -t 0", PowerAction::Restart},
      {u"SHUTDOWN.EXE", u"-a", PowerAction::AbortShutdown},
      {u"shutdown.exe", std::nullopt, std::nullopt},
      {u"shutdown.exe", u"-s", std::nullopt},
      {u"shutdown", u"-s -t 0", std::nullopt},
      {u"shutdown.exe ", u"-s -t 0", std::nullopt},
      {u"C:\\Windows\\System32\\shutdown.exe", u"-s -t 0", std::nullopt},
      {u"https://example.com/", u"-s -t 0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::ShutdownToolAction(c.file, c.parameters), c.action)
        << text::ToUtf8(c.file) << " " << text::ToUtf8(c.parameters.value_or(u"(none)"));
  }
}

TEST_F(PowerActions, AFailedLaunchFinishesTheCountdownAndSaysSo) {
  System().shellExecuteResult = 2;  // file not found
  StartCountdown(u"0", u"0", u"0");
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Button1->Caption(), u"结束");
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00");
  EXPECT_EQ(ShutdownCalls().size(), 1u);
  const auto boxes = System().CallsTo("MessageBoxW");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Get("text"), "\"关闭计算机没有完成：无法启动 shutdown.exe（错误 2）\"");
}

// The outcome comes later, while the window goes on; each kind that is not a
// success is one box naming the action, and a click on 结束 resets as ever.
TEST_F(PowerActions, AnActionThatDidNotHappenIsToldOnceInTheWindowsWords) {
  struct Case {
    int item;  // in the action list
    os::ProgramOutcome outcome;
    const char* box;  // empty: no box
  };
  using Kind = os::ProgramOutcome::Kind;
  const Case cases[] = {
      {0, {Kind::kDone, u""}, ""},
      {0, {Kind::kFailed, u"Call to PowerOff failed: Permission denied"},
       "\"关闭计算机没有完成：Call to PowerOff failed: Permission denied\""},
      {1, {Kind::kCancelled, u""}, "\"注销计算机没有完成：一个程序或用户取消了它。\""},
      {2, {Kind::kNoAnswer, u"no answer"}, "\"重启计算机尚未完成：no answer\""},
  };
  for (const Case& c : cases) {
    Form1->ComboBox1->Choose(c.item);
    StartCountdown(u"0", u"0", u"0");
    System().ClearCalls();
    Form1->Timer1->Deliver();
    ASSERT_EQ(ShutdownCalls().size(), 1u);
    EXPECT_TRUE(System().CallsTo("MessageBoxW").empty()) << "nothing is said before the outcome";
    System().FinishPrograms(c.outcome);
    const auto boxes = System().CallsTo("MessageBoxW");
    if (*c.box == '\0') {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Get("text"), c.box);
      EXPECT_EQ(boxes[0].Get("owner"), "application");
    }
    EXPECT_EQ(Form1->Button1->Caption(), u"结束");
    Form1->Button1->Click();
    EXPECT_EQ(Form1->Button1->Caption(), u"开始");
  }
}

}  // namespace
