// SPDX-License-Identifier: MIT
#include "platform/win32/WindowsApi.h"

#include "platform/win32/SystemMessage.h"

#include <cwchar>
#include <string>

#include "platform/win32/WideText.h"

namespace win32 {

os::String SystemMessage(long resultCode) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(resultCode), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  os::String message;
  if (length != 0 && buffer != nullptr) message = FromWide(buffer, length);
  LocalFree(buffer);
  while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' ')) {
    message.pop_back();
  }
  if (message.empty()) {
    wchar_t code[32];
    swprintf(code, 32, L"Error 0x%08lX", static_cast<unsigned long>(resultCode));
    message = FromWide(std::wstring(code));
  }
  return message;
}

}  // namespace win32
