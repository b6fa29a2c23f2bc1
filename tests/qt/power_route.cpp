// SPDX-License-Identifier: MIT
// Carries out one power action through the Linux system calls, as the
// program does when its countdown ends, and prints how it ended on one line:
//   done | failed: REASON | cancelled | no answer: REASON
// usage: power_route PARAMETERS [TIMEOUT_MS]   (PARAMETERS as shutdown.exe takes them)
// The session bus, the desktop and the tools are the environment's; tests
// give it private ones and recording fakes.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "platform/qt/Os.h"
#include "platform/qt/QtText.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PARAMETERS [TIMEOUT_MS]\n", argv[0]);
    return 2;
  }
  qtplatform::SystemProcessLauncher launcher;
  qtplatform::WindowRegistry windows;
  qtplatform::QtOs system(launcher, windows);
  if (argc > 2) system.actionTimeoutMs = QString::fromLocal8Bit(argv[2]).toInt();
  const std::intptr_t instance =
      system.ShellExecuteEx(os::kNoWindow, os::String(u"open"), u"shutdown.exe",
                            qtplatform::FromQString(QString::fromLocal8Bit(argv[1])), std::nullopt, os::kSwShowNormal,
                            [](const os::ProgramOutcome& outcome) {
                              const QString reason = qtplatform::ToQString(outcome.reason);
                              switch (outcome.kind) {
                                case os::ProgramOutcome::Kind::kDone: std::printf("done\n"); break;
                                case os::ProgramOutcome::Kind::kFailed:
                                  std::printf("failed: %s\n", reason.toUtf8().constData());
                                  break;
                                case os::ProgramOutcome::Kind::kCancelled: std::printf("cancelled\n"); break;
                                case os::ProgramOutcome::Kind::kNoAnswer:
                                  std::printf("no answer: %s\n", reason.toUtf8().constData());
                                  break;
                              }
                              std::fflush(stdout);
                              QCoreApplication::exit(0);
                            });
  if (instance <= 32) {
    std::printf("not started: %d\n", static_cast<int>(instance));
    return 1;
  }
  return application.exec();
}
