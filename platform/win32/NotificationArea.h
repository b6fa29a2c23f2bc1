// SPDX-License-Identifier: MIT
#pragma once
// The shell's notification area as the tray icon's peer uses it, held by the
// platform so that tests can put in one of their own.
#include "platform/win32/WindowsApi.h"

#include <functional>

namespace win32 {

// What the tray icon asks of the shell's notification area. The real
// shell's by default; tests put in a notification area that fails or goes
// away, which Wine's own tray never does.
struct NotificationArea {
  NotificationArea();
  // Shell_NotifyIconW.
  std::function<bool(DWORD command, NOTIFYICONDATAW& data)> notify;
  // Whether the shell's task bar, which holds the notification area, is there.
  std::function<bool()> present;
  // Lets processes of lower rights (the desktop's own shell, when the program
  // runs elevated) send the window this registered message.
  std::function<bool(HWND window, UINT message)> allowMessage;

  // How often an icon the notification area refused is offered again, and
  // how many times, after a start or a "TaskbarCreated" (a shell that has
  // just started may not take icons yet); and how often the icon's host is
  // looked for while the icon is shown.
  UINT retryMilliseconds = 1000;
  int retries = 5;
  UINT hostCheckMilliseconds = 2000;

  // Whether the program's icon is in the notification area now (the tray
  // icon's peer keeps it): without it, a window hidden to it could not be
  // brought back.
  bool iconShown = false;
};

// The real call of the system's message filter, loaded where the system has
// it: the window's own filter (Windows 7 and later), else the process's
// (Vista); none before, where nothing is filtered. False when no filter
// could be changed.
bool AllowMessageFromLowerRights(HWND window, UINT message);

}  // namespace win32
