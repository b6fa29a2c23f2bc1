// SPDX-License-Identifier: MIT
#pragma once
// The tray icon's peer: the platform makes it (Win32Platform::CreateTrayIconPeer);
// what others share with it is the message its window receives.
#include "platform/win32/WindowsApi.h"

namespace win32 {

// The message the tray icon's window receives for mouse actions on the
// icon; lParam is the mouse message (WM_RBUTTONUP, WM_LBUTTONDBLCLK, ...).
inline constexpr UINT kTrayCallbackMessage = WM_APP + 1;

}  // namespace win32
