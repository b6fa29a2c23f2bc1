// SPDX-License-Identifier: MIT
#pragma once
// Starting the desktop's own tools. The operating-system calls reach every
// external program through this seam, so that tests can record what would
// have been started instead of starting it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qtplatform {

// How a tool that was run to the end ended.
struct ToolResult {
  enum class Kind { kExited, kNotStarted, kCrashed, kTimedOut };
  Kind kind = Kind::kExited;
  int exitCode = 0;     // kExited
  QString errorLine;    // the first line of its standard error, if any
};

// The most of a tool's output that is ever kept: one short line.
inline constexpr int kToolLineLimit = 512;

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // The full path of a tool found by name on PATH, or empty.
  virtual QString FindTool(const QString& name) const = 0;
  // Starts the program with an argument vector (no shell) and does not wait
  // for it; false when it could not be started.
  virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
  // The same for a best-effort helper whose complaints are no news to the
  // user: its output and error output go to the null device.
  virtual bool StartDetachedQuietly(const QString& program, const QStringList& arguments) = 0;
  // Runs a program that carries out an action and tells, when it ends or
  // after timeoutMs, how it ended (done is called once, from the event loop).
  // Its standard output goes to the null device.
  virtual void Run(const QString& program, const QStringList& arguments, int timeoutMs,
                   std::function<void(const ToolResult&)> done) = 0;
  // Runs a program that only answers a question: answer is called once,
  // from the event loop, with the first line of its standard output (at most
  // kToolLineLimit bytes), or nothing when it could not be started, did not
  // end within a few seconds, failed or said more than that. Its standard
  // error goes to the null device.
  virtual void Ask(const QString& program, const QStringList& arguments,
                   std::function<void(const std::optional<QString>&)> answer) = 0;
};

// Looks tools up on PATH and starts them detached: the child is reparented
// to init, which reaps it, so no zombie is left behind. Programs run or asked
// are children of the launcher while they run; those still running when it
// ends are killed, and their callers are not told.
class SystemProcessLauncher : public ProcessLauncher {
 public:
  QString FindTool(const QString& name) const override;
  bool StartDetached(const QString& program, const QStringList& arguments) override;
  bool StartDetachedQuietly(const QString& program, const QStringList& arguments) override;
  void Run(const QString& program, const QStringList& arguments, int timeoutMs,
           std::function<void(const ToolResult&)> done) override;
  void Ask(const QString& program, const QStringList& arguments,
           std::function<void(const std::optional<QString>&)> answer) override;

 private:
  QObject children_;
};

}  // namespace qtplatform
