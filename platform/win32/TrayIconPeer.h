// SPDX-License-Identifier: MIT
#pragma once
// The peer of the tray icon: the notification-area icon, its tooltip and menu.
#include <memory>

#include "controls/TrayIcon.h"
#include "platform/win32/Window.h"

namespace win32 {

std::unique_ptr<controls::ComponentPeer> CreateTrayIconPeer(controls::TrayIcon& trayIcon);

// The message the tray icon's window receives for mouse actions on the
// icon; lParam is the mouse message (WM_RBUTTONUP, WM_LBUTTONDBLCLK, ...).
inline constexpr UINT kTrayCallbackMessage = WM_APP + 1;

}  // namespace win32
