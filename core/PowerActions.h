// SPDX-License-Identifier: MIT
#pragma once
// The power actions: an action code becomes one run of the system's shutdown
// tool with the matching arguments. Nothing is waited for or reported.
#include <cstdint>
#include <optional>

#include "text/Utf.h"

namespace core {

using text::String;

inline constexpr std::int32_t kShutDown = 0;
inline constexpr std::int32_t kLogOff = 1;
inline constexpr std::int32_t kRestart = 2;
inline constexpr std::int32_t kAbortShutdown = 3;

// The texts of the action list that choose codes 0, 1 and 2.
inline constexpr char16_t kActionShutDown[] = u"关闭计算机";
inline constexpr char16_t kActionLogOff[] = u"注销计算机";
inline constexpr char16_t kActionRestart[] = u"重启计算机";

inline constexpr char16_t kShutdownTool[] = u"shutdown.exe";

// The tool's arguments for a code, or none for a code outside the table.
std::optional<String> ShutdownParameters(std::int32_t code);

// Asks the shell to open the shutdown tool with the code's arguments, owned by
// the application's own window; does nothing for any other code.
void RunShutdownCommand(std::int32_t code);

}  // namespace core
