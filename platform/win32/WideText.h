// SPDX-License-Identifier: MIT
#pragma once
// The program's UTF-16 strings and the Windows API's wide strings hold the
// same 16-bit units; these copy between the two types.
#include <string>

#include "text/Utf.h"

namespace win32 {

inline std::wstring Wide(const text::String& text) { return std::wstring(text.begin(), text.end()); }

inline text::String FromWide(const wchar_t* text, std::size_t length) { return text::String(text, text + length); }

inline text::String FromWide(const std::wstring& text) { return FromWide(text.data(), text.size()); }

}  // namespace win32
