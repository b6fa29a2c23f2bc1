// SPDX-License-Identifier: MIT
#pragma once
// The one operating system the running program talks to. The application
// object installs its platform's implementation when it is created; tests
// install a recorder for the length of a scope.
#include "os/OperatingSystem.h"

namespace os {

// The installed implementation; throws std::logic_error when none is.
OperatingSystem& System();

class ScopedSystem {
 public:
  explicit ScopedSystem(OperatingSystem& system);
  ~ScopedSystem();
  ScopedSystem(const ScopedSystem&) = delete;
  ScopedSystem& operator=(const ScopedSystem&) = delete;

 private:
  OperatingSystem* previous_;
};

}  // namespace os
