// SPDX-License-Identifier: MIT
#pragma once
// The peer of a timer: a message timer on a hidden window of its own.
#include <memory>

#include "controls/Timer.h"
#include "platform/win32/Window.h"

namespace win32 {

std::unique_ptr<controls::ComponentPeer> CreateTimerPeer(controls::Timer& timer);

}  // namespace win32
