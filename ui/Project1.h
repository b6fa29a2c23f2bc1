#pragma once
// The main block: runs the whole program on a platform and returns the
// process's exit status.
#include "controls/Platform.h"

namespace ui {

int Project1(controls::Platform& platform);

}  // namespace ui
