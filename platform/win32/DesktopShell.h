// SPDX-License-Identifier: MIT
#pragma once
// Opening an address through the desktop's shell (Explorer), which runs
// unelevated as the user at the desk, instead of through this process.
#include <string>

namespace win32 {

// Hands `address` to the desktop's shell to open as if the user had opened
// it there, with the default action and a normal window. False when the
// desktop's shell is not there or refuses a step; nothing was opened then.
// COM must be initialised on the calling thread.
bool OpenThroughDesktopShell(const std::wstring& address);

}  // namespace win32
