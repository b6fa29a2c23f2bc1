// SPDX-License-Identifier: MIT
#pragma once
// The program draws at the system DPI: the window description's pixels (at
// its PixelsPerInch) are scaled by the screen's pixels per inch.
#include "platform/win32/WindowsApi.h"

namespace win32 {

// Declares the process DPI aware before any window exists: the per-monitor
// context where the system has it (Windows 10 1703 and later), else the
// system-wide call of Vista and later; both are looked up at run time.
void EnableDpiAwareness();

// The screen's pixels per inch.
int SystemDpi();

struct Scale {
  int dpi = 96;
  int designPpi = 96;
  int operator()(int pixels) const { return MulDiv(pixels, dpi, designPpi); }
};

}  // namespace win32
