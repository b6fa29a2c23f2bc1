// SPDX-License-Identifier: MIT
#pragma once
// A process launcher that starts nothing: it finds the tools a test names,
// records every start, run and question, and answers them as told.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/qt/ProcessLauncher.h"

struct StartedProcess {
  QString program;
  QStringList arguments;
  bool quiet = false;  // its output and error output discarded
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
  bool StartDetachedQuietly(const QString& program, const QStringList& arguments) override {
    started.push_back({program, arguments, true});
    return startSucceeds;
  }
  // A run is recorded among the started programs and ends at once as told.
  void Run(const QString& program, const QStringList& arguments, int,
           std::function<void(const qtplatform::ToolResult&)> done) override {
    started.push_back({program, arguments});
    done(runResult);
  }
  void Ask(const QString& program, const QStringList& arguments,
           std::function<void(const std::optional<QString>&)> answerWith) override {
    asked.push_back({program, arguments});
    answerWith(answer);
  }

  QMap<QString, QString> tools;
  bool startSucceeds = true;
  qtplatform::ToolResult runResult;  // how every run ends; by default status 0
  std::vector<StartedProcess> started;
  // What every question is answered with; nothing: the tool failed.
  std::optional<QString> answer;
  std::vector<StartedProcess> asked;
};
