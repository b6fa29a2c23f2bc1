// SPDX-License-Identifier: MIT
#include "core/PowerActions.h"

#include <string>

#include "controls/Application.h"
#include "os/System.h"

namespace core {

namespace {

struct PowerAction {
  std::int32_t code;
  const char16_t* parameters;  // the shutdown tool's arguments
  const char16_t* words;       // the action as the window names it
};

// The one table of the actions: what the shutdown tool is handed for each,
// and how the window names it when it did not happen.
constexpr PowerAction kPowerActions[] = {
    {kShutDown, u"-s -t 0", kActionShutDown},
    {kLogOff, u"-l", kActionLogOff},
    {kRestart, u"-r -t 0", kActionRestart},
    {kAbortShutdown, u"-a", u"取消关机"},
};

const PowerAction* Find(std::int32_t code) {
  for (const PowerAction& action : kPowerActions) {
    if (action.code == code) return &action;
  }
  return nullptr;
}

String Decimal(std::intptr_t value) {
  const std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

void ShowUnfinished(const String& message) {
  if (::Application != nullptr) {
    ::Application->ShowErrorBox(message);
  } else {
    os::System().ShowErrorBox(os::kNoWindow, String(u"Velmora"), message);
  }
}

}  // namespace

std::optional<String> ShutdownParameters(std::int32_t code) {
  const PowerAction* action = Find(code);
  if (action == nullptr) return std::nullopt;
  return String(action->parameters);
}

std::optional<std::int32_t> ActionCodeOf(const String& parameters) {
  for (const PowerAction& action : kPowerActions) {
    if (parameters == action.parameters) return action.code;
  }
  return std::nullopt;
}

std::optional<String> UnfinishedMessage(std::int32_t code, const os::ProgramOutcome& outcome) {
  const PowerAction* action = Find(code);
  if (action == nullptr) return std::nullopt;
  const String words = action->words;
  switch (outcome.kind) {
    case os::ProgramOutcome::Kind::kDone:
      return std::nullopt;
    case os::ProgramOutcome::Kind::kFailed:
      return words + u"没有完成：" + outcome.reason;
    case os::ProgramOutcome::Kind::kCancelled:
      return words + u"没有完成：一个程序或用户取消了它。";
    case os::ProgramOutcome::Kind::kNoAnswer:
      return words + u"尚未完成：" + outcome.reason;
  }
  return std::nullopt;
}

String LaunchFailureReason(std::intptr_t instance) {
  return String(u"无法启动 ") + kShutdownTool + u"（错误 " + Decimal(instance) + u"）";
}

void RunShutdownCommand(std::int32_t code) {
  std::optional<String> parameters = ShutdownParameters(code);
  if (!parameters) return;
  os::WindowHandle owner = ::Application != nullptr ? ::Application->Handle() : os::kNoWindow;
  // The outcome arrives later, when the window may be doing anything else;
  // only a failure is told, in one box, and the button stays as it is.
  auto report = [code](const os::ProgramOutcome& outcome) {
    if (std::optional<String> message = UnfinishedMessage(code, outcome)) ShowUnfinished(*message);
  };
  const std::intptr_t instance = os::System().ShellExecuteEx(owner, String(u"open"), kShutdownTool, parameters,
                                                             std::nullopt, os::kSwShowNormal, report);
  if (instance <= 32) report({os::ProgramOutcome::Kind::kFailed, LaunchFailureReason(instance)});
}

}  // namespace core
