// SPDX-License-Identifier: MIT
#include "platform/qt/Os.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <cerrno>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/qt/DesktopEntry.h"
#include "platform/qt/FileReplacement.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SessionManager.h"
#include "platform/qt/ShellCommand.h"

namespace qtplatform {

namespace {

// Carries out Windows-style shell, window and file calls by the means of a Linux desktop. For a
// shortcut, SHGetSpecialFolderLocation yields an id list, SHGetPathFromIDList turns it into a
// path, and CreateShellLink gives an object that gathers its fields until Save writes them.
// ShellExecute has its request translated into a tool command and starts that through the
// launcher, while window calls go to the registry. QtOs holds references to launcher and registry,
// so both must outlive it.
constexpr os::HResult kEPathNotFound = static_cast<os::HResult>(0x80070003u);

// Carries the folder's path itself instead of shell ids, so SHGetPathFromIDList only has to hand
// it back.
class FolderItemIdList : public os::ItemIdList {
 public:
  explicit FolderItemIdList(QString folder) : path(std::move(folder)) {}
  QString path;
};

class DesktopEntryLink : public os::ShellLink {
 public:
  explicit DesktopEntryLink(QtOs& system) : system_(system) {}

  os::HResult SetPath(const os::String& file) override {
    entry_.target = ToQString(file);
    return os::kSOk;
  }
  os::HResult SetWorkingDirectory(const os::String& directory) override {
    entry_.workingDirectory = ToQString(directory);
    return os::kSOk;
  }
  os::HResult Save(const os::String& linkPath, bool) override {
    const QString path = ToQString(linkPath);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) return kEPathNotFound;
    entry_.name = info.completeBaseName();
    if (system_.shortcutIcon) entry_.icon = system_.shortcutIcon();

    // Written whole into place, so a second start replaces the entry and a
    // link planted at the name is replaced, not followed. Desktops launch
    // only executable entries.
    FileIdentity written;
    if (const int error = ReplaceFileContents(path, DesktopEntryText(entry_), 0755, &written)) {
      return error == EACCES || error == EPERM || error == EROFS ? os::kEAccessDenied : os::kEFail;
    }
    // GNOME also wants it marked trusted; that needs gio and a session bus,
    // and the entry is saved either way, so its outcome is not awaited. The
    // entry is saved while the program starts: gio is started once the
    // event loop runs, so the window is not kept waiting for the child.
    system_.Later([&launcher = system_.Launcher(), path, written] {
      // Only the entry written here is marked: anything put at the name
      // since (a link to another entry) is not, and gio is told not to
      // follow a link planted after this look.
      if (!IsFileAt(path, written)) return;
      const QString gio = launcher.FindTool(QStringLiteral("gio"));
      if (gio.isEmpty()) return;
      // Where the mark cannot be kept (no metadata service), gio's complaint
      // is no news to the user.
      launcher.StartDetachedQuietly(gio, {QStringLiteral("set"), QStringLiteral("--nofollow-symlinks"), QStringLiteral("--"),
                                          path, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    });
    return os::kSOk;
  }

 private:
  QtOs& system_;
  DesktopEntry entry_;
};

}  // namespace

QtOs::QtOs(ProcessLauncher& launcher, WindowRegistry& windows)
    : sessionId([] { return qEnvironmentVariable("XDG_SESSION_ID"); }),
      currentDesktop([] { return qEnvironmentVariable("XDG_CURRENT_DESKTOP"); }),
      launcher_(launcher),
      windows_(windows) {}

void QtOs::Later(std::function<void()> work) {
  // Without an application there is no event loop to deliver a queued call, so the work runs
  // before Later returns.
  if (QCoreApplication::instance() == nullptr) {
    work();
    return;
  }
  // With later_ as the receiver, destroying it also discards the calls still queued for it.
  QMetaObject::invokeMethod(&later_, std::move(work), Qt::QueuedConnection);
}

QString UserHome() {
  // A relative HOME would put the desktop under whatever folder the program
  // was started in (and one starting with '-' would read as an option to the
  // tools it is passed to): only an absolute one is the user's home.
  const QString home = qEnvironmentVariable("HOME");
  if (home.startsWith(u'/')) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return QFile::decodeName(found->pw_dir);
  }
  return QDir::rootPath();
}

QString UserDataFolder() {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative value is passed over just like an unset one.
  if (data.startsWith(u'/')) return data;
  return UserHome() + QStringLiteral("/.local/share");
}

void QtOs::LookUpLogOffSession(std::function<void(const QString&)> found) {
  const auto none = [found](const char* why) {
    std::fprintf(stderr, "velmora: not logging off: %s\n", why);
    found(QString());
  };
  const QString variable = sessionId ? sessionId() : QString();
  if (!variable.isEmpty()) {
    if (IsSessionId(variable)) {
      found(variable);
    } else {
      none("XDG_SESSION_ID does not hold a session id");
    }
    return;
  }
  const QString loginctl = launcher_.FindTool(QStringLiteral("loginctl"));
  if (loginctl.isEmpty()) {
    none("XDG_SESSION_ID is not set and loginctl was not found");
    return;
  }
  // The Display property of the user is the session that owns the user's display.
  launcher_.Ask(loginctl,
                {QStringLiteral("show-user"), QString::number(::getuid()), QStringLiteral("-p"),
                 QStringLiteral("Display"), QStringLiteral("--value")},
                [none, found, guard = QPointer<QObject>(&later_)](const std::optional<QString>& display) {
                  if (guard == nullptr) return;
                  const QString session = display ? display->trimmed() : QString();
                  if (!display) {
                    none("XDG_SESSION_ID is not set and loginctl could not be asked");
                  } else if (session.isEmpty()) {
                    none("XDG_SESSION_ID is not set and logind knows no graphical session of this user");
                  } else if (!IsSessionId(session)) {
                    none("XDG_SESSION_ID is not set and loginctl did not answer with a session id");
                  } else {
                    found(session);
                  }
                });
}

os::PathRules QtOs::Paths() const { return {u'/', u"/", u".desktop"}; }

std::intptr_t QtOs::ShellExecute(os::WindowHandle owner, const std::optional<os::String>& verb,
                                 const os::String& file, const std::optional<os::String>& parameters,
                                 const std::optional<os::String>& directory, int showCommand) {
  if (core::ShutdownToolAction(file, parameters)) {
    return ShellExecuteEx(owner, verb, file, parameters, directory, showCommand, nullptr);
  }
  std::optional<ToolCommand> command = ShellCommandFor(file);
  if (!command) return kShellNoAssociation;
  const QString program = launcher_.FindTool(command->tool);
  if (program.isEmpty()) return kShellFileNotFound;
  return launcher_.StartDetached(program, command->arguments) ? kShellStarted : kShellAccessDenied;
}

namespace {

os::String Reason(const QString& text) { return FromQString(text); }

os::ProgramOutcome Failed(const QString& reason) { return {os::ProgramOutcome::Kind::kFailed, Reason(reason)}; }

}  // namespace

std::intptr_t QtOs::ShellExecuteEx(os::WindowHandle, const std::optional<os::String>&, const os::String& file,
                                   const std::optional<os::String>& parameters, const std::optional<os::String>&,
                                   int, os::ProgramFinished finished) {
  const std::optional<PowerAction> action = core::ShutdownToolAction(file, parameters);
  if (!action) return kShellNoAssociation;
  if (!finished) finished = [](const os::ProgramOutcome&) {};
  const QDBusConnection bus = sessionBus ? sessionBus() : QDBusConnection::sessionBus();
  const QStringList desktops = CurrentDesktops(currentDesktop ? currentDesktop() : QString());
  const int seconds = actionTimeoutMs / 1000;
  auto* request = new SessionManagerRequest(
      &later_, bus, desktops, *action, actionTimeoutMs,
      [this, action = *action, finished, seconds](const SessionAnswer& answer) {
        switch (answer.kind) {
          case SessionAnswer::Kind::kAbsent:
            // Only where there is no session manager: an answer of one, a
            // refusal or a cancel, is never gone past.
            RunFallback(action, finished);
            return;
          case SessionAnswer::Kind::kDone:
            finished({os::ProgramOutcome::Kind::kDone, {}});
            return;
          case SessionAnswer::Kind::kRefused:
            finished(Failed(answer.reason));
            return;
          case SessionAnswer::Kind::kCancelled:
            finished({os::ProgramOutcome::Kind::kCancelled, {}});
            return;
          case SessionAnswer::Kind::kNoAnswer:
            finished({os::ProgramOutcome::Kind::kNoAnswer,
                      Reason(QStringLiteral("会话管理器在 %1 秒内没有回答，它的对话框可能仍在等待。").arg(seconds))});
            return;
        }
      });
  // Started from the event loop, so that every outcome, even "nothing
  // there", reaches the caller after this call has returned.
  QMetaObject::invokeMethod(request, [request] { request->Start(); }, Qt::QueuedConnection);
  return kShellStarted;
}

void QtOs::RunFallback(PowerAction action, os::ProgramFinished finished) {
  if (!core::LinuxRouteOf(action).endsSession) {
    RunTool(FallbackCommand(action, QString()), std::move(finished));
    return;
  }
  LookUpLogOffSession([this, action, finished](const QString& session) {
    if (session.isEmpty()) {
      finished(Failed(QStringLiteral("找不到要注销的登录会话。")));
      return;
    }
    RunTool(FallbackCommand(action, session), finished);
  });
}

void QtOs::RunTool(const ToolCommand& command, os::ProgramFinished finished) {
  const QString program = launcher_.FindTool(command.tool);
  if (program.isEmpty()) {
    finished(Failed(QStringLiteral("找不到 %1。").arg(command.tool)));
    return;
  }
  const QString tool = command.tool;
  const int seconds = actionTimeoutMs / 1000;
  launcher_.Run(program, command.arguments, actionTimeoutMs,
                [finished, tool, seconds, guard = QPointer<QObject>(&later_)](const ToolResult& result) {
                  if (guard == nullptr) return;
                  switch (result.kind) {
                    case ToolResult::Kind::kExited:
                      if (result.exitCode == 0) {
                        finished({os::ProgramOutcome::Kind::kDone, {}});
                      } else if (!result.errorLine.isEmpty()) {
                        finished(Failed(result.errorLine));
                      } else {
                        finished(Failed(QStringLiteral("%1 以状态 %2 结束。").arg(tool).arg(result.exitCode)));
                      }
                      return;
                    case ToolResult::Kind::kNotStarted:
                      finished(Failed(QStringLiteral("%1 无法启动。").arg(tool)));
                      return;
                    case ToolResult::Kind::kCrashed:
                      finished(Failed(result.errorLine.isEmpty() ? QStringLiteral("%1 异常终止。").arg(tool)
                                                                 : result.errorLine));
                      return;
                    case ToolResult::Kind::kTimedOut:
                      finished({os::ProgramOutcome::Kind::kNoAnswer,
                                Reason(QStringLiteral("%1 在 %2 秒内没有结束。").arg(tool).arg(seconds))});
                      return;
                  }
                });
}

bool QtOs::OpenAsDesktopUser(const os::String&) { return false; }

bool QtOs::ShowWindow(os::WindowHandle window, int command) { return windows_.Show(window, command); }

std::int32_t QtOs::GetWindowLong(os::WindowHandle window, int index) {
  // The extended style is the only window value kept; other indexes read as 0, and SetWindowLong
  // ignores them.
  return index == os::kGwlExStyle ? windows_.ExStyle(window) : 0;
}

std::int32_t QtOs::SetWindowLong(os::WindowHandle window, int index, std::int32_t value) {
  return index == os::kGwlExStyle ? windows_.SetExStyle(window, value) : 0;
}

std::unique_ptr<os::ItemIdList> QtOs::SHGetSpecialFolderLocation(os::WindowHandle, int folderId) {
  // Only the desktop folder is known here; callers must expect null for other ids.
  if (folderId != os::kCsidlDesktop) return nullptr;
  return std::make_unique<FolderItemIdList>(
      XdgDesktopFolder(UserHome(), qEnvironmentVariable("XDG_CONFIG_HOME")));
}

bool QtOs::SHGetPathFromIDList(const os::ItemIdList& list, os::String& path) {
  // A list of another type gives false and leaves path unchanged.
  const auto* folder = dynamic_cast<const FolderItemIdList*>(&list);
  // The Windows shell's buffer of kMaxPath units is no limit of a Linux desktop folder.
  if (folder == nullptr) return false;
  path = FromQString(folder->path);
  return true;
}

std::unique_ptr<os::ShellLink> QtOs::CreateShellLink() { return std::make_unique<DesktopEntryLink>(*this); }

bool QtOs::FileExists(const os::String& path) { return QFileInfo(ToQString(path)).isFile(); }

bool QtOs::DirectoryExists(const os::String& path) { return !path.empty() && QFileInfo(ToQString(path)).isDir(); }

os::String QtOs::ProgramFileName() {
  // Qt can name the program only once an application object exists; before that, the link in /proc
  // is resolved instead.
  if (QCoreApplication::instance() != nullptr) return FromQString(QCoreApplication::applicationFilePath());
  return FromQString(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

void QtOs::ShowErrorBox(os::WindowHandle owner, const os::String& title, const os::String& message) {
  // This returns only when the user closes the box. The box runs an event loop of its own, so work
  // queued through Later can run in the meantime.
  QMessageBox::critical(windows_.Find(owner), ToQString(title), ToQString(message));
}

}  // namespace qtplatform
