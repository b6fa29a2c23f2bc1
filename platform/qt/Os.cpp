// SPDX-License-Identifier: MIT
#include "platform/qt/Os.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/qt/DesktopEntry.h"
#include "platform/qt/FileReplacement.h"
#include "platform/qt/QtText.h"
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

// The setters only fill entry_ and cannot fail; nothing reaches the disk before Save. The link
// refers to the QtOs that made it and must not be saved after that object is gone.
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
    // The folder is not created here. Testing it first lets a missing one be reported as such, not
    // as a general failure.
    if (!info.absoluteDir().exists()) return kEPathNotFound;
    // Only the last suffix is dropped, so "Timer 1.5.desktop" is shown as "Timer 1.5".
    entry_.name = info.completeBaseName();
    if (system_.shortcutIcon) entry_.icon = system_.shortcutIcon();

    // Written whole into place, so a second start replaces the entry and a
    // link planted at the name is replaced, not followed. Desktops launch
    // only executable entries.
    if (const int error = ReplaceFileContents(path, DesktopEntryText(entry_), 0755)) {
      // Refused permission and a read-only file system count as access denied; other errors, such
      // as a full disk, become the general failure.
      return error == EACCES || error == EPERM || error == EROFS ? os::kEAccessDenied : os::kEFail;
    }
    // GNOME also wants it marked trusted; that needs gio and a session bus,
    // and the entry is saved either way, so its outcome is not awaited. The
    // entry is saved while the program starts: gio is started once the
    // event loop runs, so the window is not kept waiting for the child.
    system_.Later([&launcher = system_.Launcher(), path] {
      // The link may be destroyed before this runs, so the closure has its own copy of the path
      // and refers to the launcher, not to the link.
      const QString gio = launcher.FindTool(QStringLiteral("gio"));
      if (gio.isEmpty()) return;
      launcher.StartDetached(gio, {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"),
                                   QStringLiteral("true")});
    });
    return os::kSOk;
  }

 private:
  QtOs& system_;
  DesktopEntry entry_;
};

}  // namespace

QtOs::QtOs(ProcessLauncher& launcher, WindowRegistry& windows)
    : sessionId([] { return qEnvironmentVariable("XDG_SESSION_ID"); }), launcher_(launcher), windows_(windows) {}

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
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it has no figure to suggest; the buffer then gets 16384 bytes.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found is tested too. The strings it
  // finds lie in buffer and must be decoded before that goes away.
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

QString QtOs::LogOffSession() {
  // sessionId is a public member that may have been cleared, and calling an empty std::function
  // would throw.
  const QString variable = sessionId ? sessionId() : QString();
  if (!variable.isEmpty()) return variable;
  const char* why = "loginctl was not found";
  const QString loginctl = launcher_.FindTool(QStringLiteral("loginctl"));
  if (!loginctl.isEmpty()) {
    // The Display property of the user is the session that owns the user's display.
    const std::optional<QString> display =
        launcher_.Output(loginctl, {QStringLiteral("show-user"), QString::number(::getuid()), QStringLiteral("-p"),
                                    QStringLiteral("Display"), QStringLiteral("--value")});
    const QString session = display ? display->trimmed() : QString();
    // A line break left after trimming means the answer is not one plain session id, so it is not
    // used.
    if (!session.isEmpty() && !session.contains(u'\n')) return session;
    // A missing result means the query itself failed; an empty or unusable answer means that no
    // session was found.
    why = display ? "logind knows no graphical session of this user" : "loginctl could not be asked";
  }
  std::fprintf(stderr, "velmora: not logging off: XDG_SESSION_ID is not set and %s\n", why);
  return QString();
}

os::PathRules QtOs::Paths() const { return {u'/', u"/", u".desktop"}; }

// The owner, verb, directory and show command have no influence; file and parameters alone choose
// the tool. Each failure returns a value of 32 or less, so callers can test for success as on
// Windows.
std::intptr_t QtOs::ShellExecute(os::WindowHandle, const std::optional<os::String>&, const os::String& file,
                                 const std::optional<os::String>& parameters, const std::optional<os::String>&, int) {
  // The session lookup is passed as a callback, so loginctl is not run unless ShellCommandFor asks
  // for a session.
  std::optional<ToolCommand> command = ShellCommandFor(file, parameters, [this] { return LogOffSession(); });
  if (!command) return kShellNoAssociation;
  const QString program = launcher_.FindTool(command->tool);
  if (program.isEmpty()) return kShellFileNotFound;
  return launcher_.StartDetached(program, command->arguments) ? kShellStarted : kShellAccessDenied;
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
