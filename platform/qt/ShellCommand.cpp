// SPDX-License-Identifier: MIT
#include "platform/qt/ShellCommand.h"

#include "core/PowerActions.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

namespace {

// logind's own ids are short ("c2", "3", "_31"); a generous bound.
constexpr int kSessionIdLimit = 64;

}  // namespace

std::optional<PowerAction> PowerActionFor(const text::String& file, const std::optional<text::String>& parameters) {
  // Windows finds "shutdown.exe" whatever its case.
  if (ToQString(file).compare(QStringLiteral("shutdown.exe"), Qt::CaseInsensitive) != 0) return std::nullopt;
  // The arguments are the action table's, which tells the action.
  switch (core::ActionCodeOf(parameters.value_or(text::String())).value_or(-1)) {
    case core::kShutDown: return PowerAction::kShutDown;
    case core::kRestart: return PowerAction::kRestart;
    case core::kLogOff: return PowerAction::kLogOff;
    case core::kAbortShutdown: return PowerAction::kAbort;
    default: return std::nullopt;
  }
}

ToolCommand FallbackCommand(PowerAction action, const QString& session) {
  switch (action) {
    case PowerAction::kShutDown:
      return {QStringLiteral("systemctl"), {QStringLiteral("poweroff")}};
    case PowerAction::kRestart:
      return {QStringLiteral("systemctl"), {QStringLiteral("reboot")}};
    case PowerAction::kLogOff:
      // "--": an id is never read as an option.
      return {QStringLiteral("loginctl"), {QStringLiteral("terminate-session"), QStringLiteral("--"), session}};
    case PowerAction::kAbort:
      return {QStringLiteral("shutdown"), {QStringLiteral("-c")}};
  }
  return {};
}

bool IsSessionId(const QString& text) {
  // Never one that starts like an option, even with "--" before it.
  if (text.isEmpty() || text.size() > kSessionIdLimit || text.front() == u'-') return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                         u == u'_' || u == u'-' || u == u'.';
    if (!allowed) return false;
  }
  return true;
}

std::optional<ToolCommand> ShellCommandFor(const text::String& file) {
  const QString name = ToQString(file);
  if (name.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
      name.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
    return ToolCommand{QStringLiteral("xdg-open"), {name}};
  }
  return std::nullopt;
}

}  // namespace qtplatform
