// SPDX-License-Identifier: MIT
// A program holding unsaved work, for the tests under a real session
// manager. Asked to save as the session ends, it cancels the end when started
// with --cancel (as a user who answers "Cancel" to "Save changes?"), and
// otherwise lets it go; either way it prints what it was asked.
#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const bool cancel = application.arguments().contains(QStringLiteral("--cancel"));
  QObject::connect(&application, &QGuiApplication::commitDataRequest, [cancel](QSessionManager& manager) {
    if (cancel && manager.allowsInteraction()) {
      manager.cancel();
      manager.release();
      std::puts("asked to save: cancelled");
    } else {
      std::puts("asked to save: nothing kept");
    }
    std::fflush(stdout);
  });
  std::puts(qEnvironmentVariableIsSet("SESSION_MANAGER") ? "in the session" : "no session manager");
  std::fflush(stdout);
  return application.exec();
}
