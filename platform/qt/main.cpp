// SPDX-License-Identifier: MIT
// The Linux desktop program.
#include "platform/qt/Platform.h"
#include "ui/Project1.h"

int main(int argc, char** argv) {
  qtplatform::QtPlatform platform(argc, argv);
  return ui::Project1(platform);
}
