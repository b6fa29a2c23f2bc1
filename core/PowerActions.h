// SPDX-License-Identifier: MIT
#pragma once
// The power actions: an action code becomes one run of the system's shutdown
// tool with the matching arguments. The window is never held up for its
// result; when the action did not happen the user is told so in one box.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "os/OperatingSystem.h"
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
// The code whose arguments these are, or none: how a platform without the
// tool tells which action it is asked for.
std::optional<std::int32_t> ActionCodeOf(const String& parameters);

// Whether a file names the shutdown tool; Windows finds it whatever the case
// of its letters.
bool IsShutdownTool(const String& file);

// The actions, as a platform without the shutdown tool carries them out.
enum class PowerAction { ShutDown, LogOff, Restart, AbortShutdown };

// The action the shutdown tool is asked for, by the file and arguments handed
// to the shell; none for another file or arguments outside the table.
std::optional<PowerAction> ShutdownToolAction(const String& file, const std::optional<String>& parameters);

// How the Linux build carries out an action: whether the desktop's session
// manager is asked first (it asks every program of the session, so unsaved
// work can be saved or the action cancelled), and the tool, looked up on
// PATH, that acts where no session manager does, with its arguments (the
// empty ones are not passed); the tool that logs off is handed the id of the
// session it ends after them.
struct LinuxRoute {
  bool sessionManagerFirst;
  std::u16string_view tool;
  std::array<std::u16string_view, 2> arguments;
  bool endsSession;
};
const LinuxRoute& LinuxRouteOf(PowerAction action);

// What the box says when the action of a code did not happen, in the
// window's words and the system's reason; none for a success or a code
// outside the table.
std::optional<String> UnfinishedMessage(std::int32_t code, const os::ProgramOutcome& outcome);
// The reason given when the shell could not start the tool (its instance
// value, 32 or less).
String LaunchFailureReason(std::intptr_t instance);

// Asks the shell to open the shutdown tool with the code's arguments, owned by
// `owner` (the application's own window), and reports in an error box owned by
// it an action that was refused, failed, cancelled or not answered; does
// nothing for any other code.
void RunShutdownCommand(std::int32_t code, os::WindowHandle owner);

}  // namespace core
