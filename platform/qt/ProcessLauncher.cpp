// SPDX-License-Identifier: MIT
#include "platform/qt/ProcessLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace qtplatform {

namespace {

// Long enough for a busy machine, short enough that an action does not wait
// long on a question whose tool hangs.
constexpr int kAskMilliseconds = 5000;

// Reads one channel of a running process into at most one line of
// kToolLineLimit bytes. Past the line (or the limit), an answer's channel is
// closed, so a tool that floods it is stopped by its own broken pipe; an
// action's is read and dropped, so that its exit status stays its own.
class LineReader {
 public:
  LineReader(QProcess& process, QProcess::ProcessChannel channel, bool closeAfterLine)
      : process_(process), channel_(channel), closeAfterLine_(closeAfterLine) {}

  void Read() {
    if (closed_) return;
    process_.setReadChannel(channel_);
    while (!closed_ && process_.bytesAvailable() > 0) {
      if (complete_) {
        char dropped[4096];
        if (process_.read(dropped, sizeof dropped) <= 0) break;
        continue;
      }
      char byte = 0;
      if (!process_.getChar(&byte)) break;
      if (byte == '\n') {
        Complete();
      } else if (line_.size() >= kToolLineLimit) {
        overflowed_ = true;
        Complete();
      } else {
        line_.append(byte);
      }
    }
  }
  // The line read: for an answer, nothing when the tool said more than the
  // limit; for an action, its first kToolLineLimit bytes.
  std::optional<QString> Line() const {
    if (overflowed_ && closeAfterLine_) return std::nullopt;
    return QString::fromLocal8Bit(line_);
  }

 private:
  void Complete() {
    complete_ = true;
    if (!closeAfterLine_) return;
    closed_ = true;
    process_.closeReadChannel(channel_);
  }

  QProcess& process_;
  QProcess::ProcessChannel channel_;
  bool closeAfterLine_;
  QByteArray line_;
  bool closed_ = false;
  bool complete_ = false;
  bool overflowed_ = false;
};

// One run of a tool, owned by the Qt parent given; it deletes itself once it
// has told how the tool ended.
class ToolRun : public QObject {
 public:
  ToolRun(QObject* parent, QProcess::ProcessChannel channel, int timeoutMs,
          std::function<void(const ToolResult&, const std::optional<QString>&)> done)
      : QObject(parent), process_(new QProcess(this)),
        reader_(*process_, channel, channel == QProcess::StandardOutput),
        done_(std::move(done)) {
    process_->setStandardInputFile(QProcess::nullDevice());
    if (channel == QProcess::StandardOutput) {
      process_->setStandardErrorFile(QProcess::nullDevice());
    } else {
      process_->setStandardOutputFile(QProcess::nullDevice());
    }
    const auto read = [this] { reader_.Read(); };
    QObject::connect(process_, &QProcess::readyReadStandardOutput, this, read);
    QObject::connect(process_, &QProcess::readyReadStandardError, this, read);
    QObject::connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
      reader_.Read();
      ToolResult result;
      result.kind = status == QProcess::NormalExit ? ToolResult::Kind::kExited : ToolResult::Kind::kCrashed;
      result.exitCode = code;
      End(result);
    });
    QObject::connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart) End({ToolResult::Kind::kNotStarted, 0, QString()});
    });
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      ToolResult result{ToolResult::Kind::kTimedOut, 0, QString()};
      End(result);
    });
    timer_.start(timeoutMs);
  }
  ~ToolRun() override {
    if (process_->state() != QProcess::NotRunning) {
      process_->kill();
      process_->waitForFinished(1000);
    }
  }

  void Start(const QString& program, const QStringList& arguments) {
    process_->start(program, arguments, QIODevice::ReadOnly);
  }

 private:
  void End(ToolResult result) {
    if (ended_) return;
    ended_ = true;
    timer_.stop();
    const std::optional<QString> line = reader_.Line();
    result.errorLine = line.value_or(QString()).trimmed();
    if (process_->state() != QProcess::NotRunning) process_->kill();
    // Told once the process is no longer ours, then gone.
    auto done = std::move(done_);
    deleteLater();
    done(result, line);
  }

  QProcess* process_;
  LineReader reader_;
  QTimer timer_;
  std::function<void(const ToolResult&, const std::optional<QString>&)> done_;
  bool ended_ = false;
};

}  // namespace

QString SystemProcessLauncher::FindTool(const QString& name) const { return QStandardPaths::findExecutable(name); }

bool SystemProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool SystemProcessLauncher::StartDetachedQuietly(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  return process.startDetached();
}

void SystemProcessLauncher::Run(const QString& program, const QStringList& arguments, int timeoutMs,
                                std::function<void(const ToolResult&)> done) {
  auto* run = new ToolRun(&children_, QProcess::StandardError, timeoutMs,
                          [done = std::move(done)](const ToolResult& result, const std::optional<QString>&) {
                            done(result);
                          });
  run->Start(program, arguments);
}

void SystemProcessLauncher::Ask(const QString& program, const QStringList& arguments,
                                std::function<void(const std::optional<QString>&)> answer) {
  auto* run = new ToolRun(&children_, QProcess::StandardOutput, kAskMilliseconds,
                          [answer = std::move(answer)](const ToolResult& result, const std::optional<QString>& line) {
                            const bool succeeded = result.kind == ToolResult::Kind::kExited && result.exitCode == 0;
                            answer(succeeded ? line : std::nullopt);
                          });
  run->Start(program, arguments);
}

}  // namespace qtplatform
