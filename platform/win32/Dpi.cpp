// SPDX-License-Identifier: MIT
#include "platform/win32/Dpi.h"

#include "platform/win32/Handles.h"

namespace win32 {

void EnableDpiAwareness() {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return;
  using SetContext = BOOL(WINAPI*)(HANDLE);
  using SetAware = BOOL(WINAPI*)();
  // DPI_AWARENESS_CONTEXT_SYSTEM_AWARE: the window keeps one scale, the
  // system DPI's, as the layout is computed once.
  const auto kSystemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));
  if (auto setContext = reinterpret_cast<SetContext>(
          reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))) {
    if (setContext(kSystemAware)) return;
  }
  if (auto setAware = reinterpret_cast<SetAware>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")))) {
    setAware();
  }
}

int SystemDpi() {
  WindowDc screen(nullptr);
  int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

}  // namespace win32
