// SPDX-License-Identifier: MIT
#pragma once
// General window routines.

namespace shell {

// Hides the application object's own top-level window and makes it a tool
// window, so that nothing of the program is left on the taskbar once the main
// window is hidden too. The flag is never taken off again.
void HideApplicationWindow();

}  // namespace shell
