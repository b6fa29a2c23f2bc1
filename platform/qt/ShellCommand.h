// SPDX-License-Identifier: MIT
#pragma once
// What a ShellExecute call becomes on a Linux desktop: the Windows shutdown
// tool's actions map to systemd's tools, a web address to the desktop's
// opener. Anything else has no equivalent here.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "text/Utf.h"

namespace qtplatform {

struct ToolCommand {
  QString tool;  // a name to look up on PATH
  QStringList arguments;
  bool operator==(const ToolCommand&) const = default;
};

// session finds the login session to end, asked only when logging off; empty
// when there is none, and logging off then does nothing rather than end
// another one.
std::optional<ToolCommand> ShellCommandFor(const text::String& file, const std::optional<text::String>& parameters,
                                           const std::function<QString()>& session);

}  // namespace qtplatform
