// SPDX-License-Identifier: MIT
#include "platform/qt/ShellCommand.h"

#include "platform/qt/QtText.h"

namespace qtplatform {

std::optional<ToolCommand> ShellCommandFor(const text::String& file, const std::optional<text::String>& parameters,
                                           const std::function<QString()>& session) {
  const QString name = ToQString(file);
  // Windows finds "shutdown.exe" whatever its case.
  if (name.compare(QStringLiteral("shutdown.exe"), Qt::CaseInsensitive) == 0) {
    const QString arguments = parameters ? ToQString(*parameters) : QString();
    if (arguments == QStringLiteral("-s -t 0")) return ToolCommand{QStringLiteral("systemctl"), {QStringLiteral("poweroff")}};
    if (arguments == QStringLiteral("-r -t 0")) return ToolCommand{QStringLiteral("systemctl"), {QStringLiteral("reboot")}};
    if (arguments == QStringLiteral("-a")) return ToolCommand{QStringLiteral("shutdown"), {QStringLiteral("-c")}};
    if (arguments == QStringLiteral("-l")) {
      const QString sessionId = session ? session() : QString();
      if (sessionId.isEmpty()) return std::nullopt;
      return ToolCommand{QStringLiteral("loginctl"), {QStringLiteral("terminate-session"), sessionId}};
    }
    return std::nullopt;
  }
  if (name.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
      name.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
    return ToolCommand{QStringLiteral("xdg-open"), {name}};
  }
  return std::nullopt;
}

}  // namespace qtplatform
