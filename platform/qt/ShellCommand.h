// SPDX-License-Identifier: MIT
#pragma once
// What a ShellExecute call becomes on a Linux desktop: the Windows shutdown
// tool's actions take their Linux route (core::LinuxRouteOf); a web address
// goes to the desktop's opener.
// Anything else has no equivalent here.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/PowerActions.h"
#include "text/Utf.h"

namespace qtplatform {

struct ToolCommand {
  QString tool;  // a name to look up on PATH
  QStringList arguments;
  bool operator==(const ToolCommand&) const = default;
};

using core::PowerAction;

// The tool that carries out an action where no session manager does, by the
// action's Linux route: session is the login session that logging off ends
// (a checked id).
ToolCommand FallbackCommand(PowerAction action, const QString& session);

// Whether text looks like a login session's id as logind gives them:
// letters, digits, '_', '-' and '.', not first a '-', and short. Anything else
// is not passed on to a tool.
bool IsSessionId(const QString& text);

// The opener of a web address; none for any other file.
std::optional<ToolCommand> ShellCommandFor(const text::String& file);

}  // namespace qtplatform
