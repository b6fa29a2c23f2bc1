// SPDX-License-Identifier: MIT
#include "os/System.h"

namespace os {

namespace {
// Holds a non-owning pointer to the system in use; each scope saves the one before it, so nested
// scopes must end in reverse order.
OperatingSystem* installed = nullptr;
}

OperatingSystem& System() {
  if (installed == nullptr) throw std::logic_error("no operating system is installed");
  return *installed;
}

ScopedSystem::ScopedSystem(OperatingSystem& system) : previous_(installed) { installed = &system; }

ScopedSystem::~ScopedSystem() { installed = previous_; }

}  // namespace os
