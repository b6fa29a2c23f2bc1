// SPDX-License-Identifier: MIT
#include "shell/Unit_Function.h"

#include "support/ProgramFixture.h"

namespace {

using HideApplicationWindow = testing_support::ProgramFixture;

TEST_F(HideApplicationWindow, HidesTheApplicationWindowAndAddsTheToolWindowFlag) {
  // Starts from a style that is not zero to show that existing bits survive: 0x40000 | 0x80 is
  // 0x40080, recorded below in decimal as 262272.
  System().SetWindowLong(application->Handle(), os::kGwlExStyle, 0x40000);  // WS_EX_APPWINDOW
  System().ClearCalls();
  shell::HideApplicationWindow();
  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "os ShowWindow window=application command=0",
                             "os GetWindowLongW window=application index=-20",
                             "os SetWindowLongW window=application index=-20 value=262272",
                         }));
  EXPECT_EQ(System().ExStyle(application->Handle()), 0x40080);
  shell::HideApplicationWindow();  // a second time keeps the flag once
  // The flag has to be combined by OR: adding 0x80 a second time would give 0x40100 here.
  EXPECT_EQ(System().ExStyle(application->Handle()), 0x40080);
}

}  // namespace
