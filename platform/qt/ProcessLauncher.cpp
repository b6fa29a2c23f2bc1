#include "platform/qt/ProcessLauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace qtplatform {

QString SystemProcessLauncher::FindTool(const QString& name) const { return QStandardPaths::findExecutable(name); }

bool SystemProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace qtplatform
