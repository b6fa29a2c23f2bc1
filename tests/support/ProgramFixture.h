// SPDX-License-Identifier: MIT
#pragma once
// The real main window on the headless platform, created as the main block
// creates it, for tests that drive it as a user would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/Application.h"
#include "core/Countdown.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"

namespace testing_support {

class ProgramFixture : public ::testing::Test {
 protected:
  // A test of the start-up itself runs the start-up steps on its own, with
  // every call they make recorded.
  enum class Start { InSetUp, ByTheTest };
  explicit ProgramFixture(Start start = Start::InSetUp) : start_(start) {}

  headless::HeadlessPlatform platform;
  std::unique_ptr<controls::Application> application;

  // Runs the main block's steps up to creating the window.
  void StartProgram() {
    application = std::make_unique<controls::Application>(platform);
    ui::StartProgram(*application);
  }

  void SetUp() override {
    core::CountHours = core::CountMinutes = core::CountSeconds = 0;
    if (start_ == Start::ByTheTest) return;
    StartProgram();
    platform.System().ClearCalls();
  }

  void TearDown() override {
    if (application) ui::EndProgram(*application);
    application.reset();
  }

  headless::HeadlessOs& System() { return platform.System(); }

  // The recorded calls, one line each.
  std::vector<std::string> CallLines() const {
    std::vector<std::string> lines;
    for (const auto& call : platform.System().Calls()) {
      lines.push_back(call.Line());
    }
    return lines;
  }

  // Types into all three time fields (no focus change) and presses Enter.
  void StartCountdown(const char16_t* hours, const char16_t* minutes, const char16_t* seconds) {
    Form1->SpinEdit1->TextTyped(hours);
    Form1->SpinEdit2->TextTyped(minutes);
    Form1->SpinEdit3->TextTyped(seconds);
    Form1->PressEnter();
  }

  // Delivers ticks until the timer stops or the limit is reached; returns how
  // many were delivered.
  int TickUntilStopped(int limit) {
    int delivered = 0;
    while (delivered < limit && Form1->Timer1->Deliver()) ++delivered;
    return delivered;
  }

  std::vector<headless::RecordedCall> ShutdownCalls() const {
    return platform.System().CallsTo("ShellExecuteExW");
  }

 private:
  Start start_;
};

}  // namespace testing_support
