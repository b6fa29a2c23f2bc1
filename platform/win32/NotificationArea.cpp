// SPDX-License-Identifier: MIT
#include "platform/win32/NotificationArea.h"

namespace win32 {

namespace {

template <class Function>
Function SystemFunction(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  return loaded != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name)))
                           : nullptr;
}

}  // namespace

NotificationArea::NotificationArea()
    : notify([](DWORD command, NOTIFYICONDATAW& data) { return Shell_NotifyIconW(command, &data) != FALSE; }),
      present([] { return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr; }),
      allowMessage(AllowMessageFromLowerRights) {}

bool AllowMessageFromLowerRights(HWND window, UINT message) {
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW, and MSGFLT_ADD of the older call
  using WindowFilter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  using ProcessFilter = BOOL(WINAPI*)(UINT, DWORD);
  if (auto filter = SystemFunction<WindowFilter>(L"user32.dll", "ChangeWindowMessageFilterEx")) {
    return filter(window, message, kAllow, nullptr) != FALSE;
  }
  if (auto filter = SystemFunction<ProcessFilter>(L"user32.dll", "ChangeWindowMessageFilter")) {
    return filter(message, kAllow) != FALSE;
  }
  return false;
}

}  // namespace win32
