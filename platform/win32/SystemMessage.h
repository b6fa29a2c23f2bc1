// SPDX-License-Identifier: MIT
#pragma once
// What the system says a result code means, for the error box.
#include "os/OperatingSystem.h"

namespace win32 {

// The system's message for a result code (a Win32 error or an HRESULT),
// without the trailing line break; the code itself in hexadecimal when the
// system has no message for it.
os::String SystemMessage(long resultCode);

}  // namespace win32
