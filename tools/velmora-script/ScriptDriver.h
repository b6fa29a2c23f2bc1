// SPDX-License-Identifier: MIT
#pragma once
// Drives the real main window from a script, one command a line, and prints
// what happens: every operating-system call as it is made, and the answers
// to "get". See the README for the commands.
#include <iosfwd>
#include <string>

#include "controls/Application.h"
#include "platform/headless/HeadlessPlatform.h"

namespace script {

class ScriptDriver {
 public:
  ScriptDriver(headless::HeadlessPlatform& platform, std::istream& in, std::ostream& out, std::ostream& err);

  // The message loop: runs commands until the input ends, the main window
  // closes, or a command fails.
  void Run(controls::Application& application);

  // 0 when the script ran to its end or closed the window, 2 on an error.
  int ExitStatus() const { return exitStatus_; }

 private:
  void Execute(const std::string& line);

  headless::HeadlessPlatform& platform_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  int exitStatus_ = 0;
};

}  // namespace script
