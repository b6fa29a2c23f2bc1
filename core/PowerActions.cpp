// SPDX-License-Identifier: MIT
#include "core/PowerActions.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "os/System.h"

namespace core {

namespace {

struct PowerActionEntry {
  std::int32_t code;
  PowerAction action;
  const char16_t* parameters;  // the shutdown tool's arguments
  const char16_t* words;       // the action as the window names it
  LinuxRoute linuxRoute;
};

// The one table of the actions: what the shutdown tool is handed for each,
// how the window names it when it did not happen, and how Linux carries it
// out ("--": a session's id is never read as an option).
constexpr PowerActionEntry kPowerActions[] = {
    {kShutDown, PowerAction::ShutDown, u"-s -t 0", kActionShutDown, {true, u"systemctl", {u"poweroff"}, false}},
    {kLogOff, PowerAction::LogOff, u"-l", kActionLogOff, {true, u"loginctl", {u"terminate-session", u"--"}, true}},
    {kRestart, PowerAction::Restart, u"-r -t 0", kActionRestart, {true, u"systemctl", {u"reboot"}, false}},
    {kAbortShutdown, PowerAction::AbortShutdown, u"-a", u"取消关机", {false, u"shutdown", {u"-c"}, false}},
};

constexpr bool EveryActionHasItsEntry() {
  for (PowerAction action : {PowerAction::ShutDown, PowerAction::LogOff, PowerAction::Restart,
                             PowerAction::AbortShutdown}) {
    if (std::none_of(std::begin(kPowerActions), std::end(kPowerActions),
                     [action](const PowerActionEntry& entry) { return entry.action == action; })) {
      return false;
    }
  }
  return true;
}
static_assert(EveryActionHasItsEntry());

const PowerActionEntry* Find(std::int32_t code) {
  for (const PowerActionEntry& action : kPowerActions) {
    if (action.code == code) return &action;
  }
  return nullptr;
}

String Decimal(std::intptr_t value) {
  const std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

// The title of the program's error boxes.
constexpr char16_t kBoxTitle[] = u"Velmora";

}  // namespace

std::optional<String> ShutdownParameters(std::int32_t code) {
  const PowerActionEntry* action = Find(code);
  if (action == nullptr) return std::nullopt;
  return String(action->parameters);
}

std::optional<std::int32_t> ActionCodeOf(const String& parameters) {
  for (const PowerActionEntry& action : kPowerActions) {
    if (parameters == action.parameters) return action.code;
  }
  return std::nullopt;
}

bool IsShutdownTool(const String& file) {
  const std::u16string_view tool = kShutdownTool;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  return file.size() == tool.size() && std::equal(file.begin(), file.end(), tool.begin(),
                                                  [&lower](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

std::optional<PowerAction> ShutdownToolAction(const String& file, const std::optional<String>& parameters) {
  if (!IsShutdownTool(file)) return std::nullopt;
  const std::optional<std::int32_t> code = ActionCodeOf(parameters.value_or(String()));
  if (!code) return std::nullopt;
  return Find(*code)->action;
}

const LinuxRoute& LinuxRouteOf(PowerAction action) {
  for (const PowerActionEntry& entry : kPowerActions) {
    if (entry.action == action) return entry.linuxRoute;
  }
  return kPowerActions[0].linuxRoute;  // not reached: every action has its entry
}

std::optional<String> UnfinishedMessage(std::int32_t code, const os::ProgramOutcome& outcome) {
  const PowerActionEntry* action = Find(code);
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

void RunShutdownCommand(std::int32_t code, os::WindowHandle owner) {
  std::optional<String> parameters = ShutdownParameters(code);
  if (!parameters) return;
  // The outcome arrives later, when the window may be doing anything else;
  // only a failure is told, in one box, and the button stays as it is.
  auto report = [code, owner](const os::ProgramOutcome& outcome) {
    if (std::optional<String> message = UnfinishedMessage(code, outcome)) {
      os::System().ShowErrorBox(owner, String(kBoxTitle), *message);
    }
  };
  const std::intptr_t instance = os::System().ShellExecuteEx(owner, String(u"open"), kShutdownTool, parameters,
                                                             std::nullopt, os::kSwShowNormal, report);
  if (instance <= 32) report({os::ProgramOutcome::Kind::kFailed, LaunchFailureReason(instance)});
}

}  // namespace core
