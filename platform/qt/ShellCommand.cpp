// SPDX-License-Identifier: MIT
#include "platform/qt/ShellCommand.h"

#include "platform/qt/QtText.h"

namespace qtplatform {

namespace {

// logind's own ids are short ("c2", "3", "_31"); a generous bound.
constexpr int kSessionIdLimit = 64;

}  // namespace

ToolCommand FallbackCommand(PowerAction action, const QString& session) {
  const core::LinuxRoute& route = core::LinuxRouteOf(action);
  auto text = [](std::u16string_view word) {
    return QStringView(word.data(), static_cast<qsizetype>(word.size())).toString();
  };
  ToolCommand command{text(route.tool), {}};
  for (std::u16string_view argument : route.arguments) {
    if (!argument.empty()) command.arguments << text(argument);
  }
  if (route.endsSession) command.arguments << session;
  return command;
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
