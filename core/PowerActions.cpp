// SPDX-License-Identifier: MIT
#include "core/PowerActions.h"

#include "controls/Application.h"
#include "os/System.h"

namespace core {

// Maps an action code to command-line arguments and starts the shutdown tool with them through the
// shell. A code outside the table ends the run before anything is launched.
std::optional<String> ShutdownParameters(std::int32_t code) {
  switch (code) {
    case kShutDown:
      return u"-s -t 0";
    case kLogOff:
      return u"-l";
    case kRestart:
      return u"-r -t 0";
    case kAbortShutdown:
      return u"-a";
    default:
      return std::nullopt;
  }
}

void RunShutdownCommand(std::int32_t code) {
  std::optional<String> parameters = ShutdownParameters(code);
  if (!parameters) return;
  // The application object may not exist yet; the launch then goes ahead without an owner window.
  os::WindowHandle owner = ::Application != nullptr ? ::Application->Handle() : os::kNoWindow;
  os::System().ShellExecute(owner, String(u"open"), kShutdownTool, parameters, std::nullopt, os::kSwShowNormal);
}

}  // namespace core
