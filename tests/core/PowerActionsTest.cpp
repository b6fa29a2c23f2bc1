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
    // Empties the record, so that the single call counted below belongs to this code.
    System().ClearCalls();
    core::RunShutdownCommand(c.code);
    // Never through the desktop user's shell, which is there: the tool must run elevated.
    ASSERT_EQ(CallLines().size(), 1u);
    // Compares the whole line, which fixes the owner, verb, null directory and show mode along
    // with the parameters.
    EXPECT_EQ(CallLines()[0], std::string("os ShellExecuteW owner=application verb=\"open\" file=\"shutdown.exe\" "
                                          "parameters=") +
                                  c.parameters + " directory=null show=1");
  }
}

TEST_F(PowerActions, CodesOutsideTheTableDoNothing) {
  // The lowest int and -1 are included because a check of the upper bound alone would let them
  // index the table.
  for (int code : {4, -1, 100, std::numeric_limits<int>::min()}) core::RunShutdownCommand(code);
  EXPECT_TRUE(System().Calls().empty());
}

TEST_F(PowerActions, AFailedLaunchStillFinishesTheCountdown) {
  // ShellExecute reports failure with results of 32 or less. The countdown must still reach its
  // finished state, and the single call shows that the launch is not tried again.
  System().shellExecuteResult = 2;  // file not found
  StartCountdown(u"0", u"0", u"0");
  Form1->Timer1->Deliver();
  EXPECT_EQ(Form1->Button1->Caption(), u"结束");
  EXPECT_EQ(Form1->Label1->Caption(), u"00:00:00");
  EXPECT_EQ(ShutdownCalls().size(), 1u);
}

}  // namespace
