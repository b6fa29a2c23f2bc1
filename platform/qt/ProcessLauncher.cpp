// SPDX-License-Identifier: MIT
#include "platform/qt/ProcessLauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace qtplatform {

QString SystemProcessLauncher::FindTool(const QString& name) const { return QStandardPaths::findExecutable(name); }

bool SystemProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

std::optional<QString> SystemProcessLauncher::Output(const QString& program, const QStringList& arguments) {
  // Long enough for a busy machine, short enough that the countdown's last
  // tick is not held up for long by a tool that hangs.
  constexpr int kWaitMilliseconds = 5000;
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForStarted(kWaitMilliseconds)) return std::nullopt;
  if (!process.waitForFinished(kWaitMilliseconds)) {
    process.kill();
    process.waitForFinished();
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}  // namespace qtplatform
