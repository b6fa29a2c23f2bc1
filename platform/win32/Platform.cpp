// SPDX-License-Identifier: MIT
#include "platform/win32/Platform.h"

#include "platform/win32/WindowsApi.h"

#include "platform/win32/WideText.h"
#include "platform/win32/Window.h"

namespace win32 {

Win32Platform::Win32Platform() { RegisterWindowClasses(); }

std::optional<std::string> Win32Platform::LoadResource(const os::String& type, const os::String& name) {
  std::wstring wideType = Wide(type);
  std::wstring wideName = Wide(name);
  LPCWSTR typeId = type == u"RCDATA" ? MAKEINTRESOURCEW(10) : wideType.c_str();  // RT_RCDATA
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, wideName.c_str(), typeId);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

}  // namespace win32
