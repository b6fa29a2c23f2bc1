// SPDX-License-Identifier: MIT
#pragma once
// A process launcher that starts nothing: it finds the tools a test names,
// records every start and every question, and answers questions as told.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/qt/ProcessLauncher.h"

struct StartedProcess {
  QString program;
  QStringList arguments;
};

class RecordingLauncher : public qtplatform::ProcessLauncher {
 public:
  // Every tool of the desktop is "installed" unless a test removes it.
  RecordingLauncher() {
    for (const char* tool : {"systemctl", "loginctl", "shutdown", "xdg-open", "gio"}) {
      tools[QString::fromLatin1(tool)] = QStringLiteral("/fake/bin/") + QString::fromLatin1(tool);
    }
  }
  QString FindTool(const QString& name) const override { return tools.value(name); }
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    started.push_back({program, arguments});
    return startSucceeds;
  }
  std::optional<QString> Output(const QString& program, const QStringList& arguments) override {
    asked.push_back({program, arguments});
    return answer;
  }

  QMap<QString, QString> tools;
  bool startSucceeds = true;
  std::vector<StartedProcess> started;
  // What every question is answered with; nothing: the tool failed.
  std::optional<QString> answer;
  std::vector<StartedProcess> asked;
};
