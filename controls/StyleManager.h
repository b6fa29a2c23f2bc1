// SPDX-License-Identifier: MIT
#pragma once
// Applies a named style from the program's style resources.
#include "controls/Application.h"

namespace controls {

inline constexpr char16_t kStyleResourceType[] = u"VCLSTYLE";

// Looks the style up by name and applies it to the application. When it is
// missing (or unreadable) and showErrorDialog is set, shows "Style '%s' not
// found" and keeps the default look. True when the style was applied.
bool TrySetStyle(Application& application, const String& name, bool showErrorDialog = true);

}  // namespace controls
