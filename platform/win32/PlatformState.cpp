// SPDX-License-Identifier: MIT
#include "platform/win32/PlatformState.h"

namespace win32 {

namespace {

// The platforms' state while one lives: every platform holds it, and each
// lookup from a window procedure reads it here without taking a hold.
PlatformState* current = nullptr;
std::weak_ptr<PlatformState> shared;

}  // namespace

PlatformState::PlatformState() { current = this; }

PlatformState::~PlatformState() {
  if (current == this) current = nullptr;
}

std::shared_ptr<PlatformState> SharedPlatformState() {
  if (std::shared_ptr<PlatformState> alive = shared.lock()) return alive;
  auto made = std::make_shared<PlatformState>();
  shared = made;
  return made;
}

PlatformState* CurrentPlatformState() { return current; }

}  // namespace win32
