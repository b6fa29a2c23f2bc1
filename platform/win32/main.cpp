// SPDX-License-Identifier: MIT
// Velmora.exe: the program on the Windows platform.
#include "platform/win32/WindowsApi.h"

#include "platform/win32/Dpi.h"
#include "platform/win32/Platform.h"
#include "ui/Project1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before the first window, so that every window is laid out at the
  // system's DPI rather than stretched by it.
  win32::EnableDpiAwareness();
  win32::Win32Platform platform;
  return ui::Project1(platform);
}
