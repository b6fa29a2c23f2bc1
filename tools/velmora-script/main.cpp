// SPDX-License-Identifier: MIT
// velmora-script: runs the program on the headless platform and drives its
// main window from commands on standard input.
#include <iostream>

#include "platform/headless/HeadlessPlatform.h"
#include "tools/velmora-script/ScriptDriver.h"
#include "ui/Project1.h"

int main() {
  headless::HeadlessPlatform platform;
  platform.System().listener = [](const headless::RecordedCall& call) { std::cout << call.Line() << '\n'; };
  script::ScriptDriver driver(platform, std::cin, std::cout, std::cerr);
  platform.messageLoop = [&driver](controls::Application& application) { driver.Run(application); };
  try {
    ui::Project1(platform);
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "error: " << error.what() << '\n';
    return 2;
  }
  std::cout.flush();
  return driver.ExitStatus();
}
