// SPDX-License-Identifier: MIT
#pragma once
// The program's message boxes in the window's style. The box stays the
// system's own (MessageBoxW: its dialog class, text, title, buttons, keys and
// what screen readers read); only its face, text and buttons are drawn in
// the applied style's colours. Without a style it is exactly the system's.
#include "platform/win32/WindowsApi.h"

#include <string>

#include "platform/win32/Style.h"

namespace win32 {

int StyledMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, UINT type,
                     const StyleColours& colours);

}  // namespace win32
