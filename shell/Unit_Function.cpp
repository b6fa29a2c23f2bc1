// SPDX-License-Identifier: MIT
#include "shell/Unit_Function.h"

#include "controls/Application.h"
#include "os/System.h"

namespace shell {

void HideApplicationWindow() {
  os::OperatingSystem& system = os::System();
  os::WindowHandle window = controls::TheApplication->Handle();
  system.ShowWindow(window, os::kSwHide);
  std::int32_t style = system.GetWindowLong(window, os::kGwlExStyle);
  system.SetWindowLong(window, os::kGwlExStyle, style | os::kWsExToolWindow);
}

}  // namespace shell
