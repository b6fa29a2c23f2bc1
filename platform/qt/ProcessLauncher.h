// SPDX-License-Identifier: MIT
#pragma once
// Starting the desktop's own tools. The operating-system calls reach every
// external program through this seam, so that tests can record what would
// have been started instead of starting it.
#include <QString>
#include <QStringList>
#include <optional>

namespace qtplatform {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // The full path of a tool found by name on PATH, or empty.
  virtual QString FindTool(const QString& name) const = 0;
  // Starts the program with an argument vector (no shell) and does not wait
  // for it; false when it could not be started.
  virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
  // Runs a program that only answers a question and waits for it (a few
  // seconds at most): its standard output, or nothing when it could not be
  // started, did not end in time or failed.
  virtual std::optional<QString> Output(const QString& program, const QStringList& arguments) = 0;
};

// Looks tools up on PATH and starts them detached: the child is reparented
// to init, which reaps it, so no zombie is left behind.
class SystemProcessLauncher : public ProcessLauncher {
 public:
  QString FindTool(const QString& name) const override;
  bool StartDetached(const QString& program, const QStringList& arguments) override;
  std::optional<QString> Output(const QString& program, const QStringList& arguments) override;
};

}  // namespace qtplatform
