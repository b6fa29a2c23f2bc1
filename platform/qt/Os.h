// SPDX-License-Identifier: MIT
#pragma once
// The operating-system calls on a Linux desktop: each receives exactly what
// the Windows call would and does the desktop's equivalent. Power actions and
// web addresses go to the desktop's session manager or its own tools
// (systemctl, loginctl, shutdown, xdg-open, found on PATH), the shell link is a Desktop Entry, the desktop is
// the XDG desktop folder, and windows are the registry's.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "os/OperatingSystem.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/ShellCommand.h"
#include "platform/qt/WindowRegistry.h"

namespace qtplatform {

// ShellExecute's instance values: above 32 is success.
inline constexpr std::intptr_t kShellStarted = 42;
inline constexpr std::intptr_t kShellFileNotFound = 2;     // SE_ERR_FNF
inline constexpr std::intptr_t kShellAccessDenied = 5;     // SE_ERR_ACCESSDENIED
inline constexpr std::intptr_t kShellNoAssociation = 31;   // SE_ERR_NOASSOC

// The user's home folder: $HOME when it is an absolute path, otherwise (unset,
// empty or relative) the user database's entry, as the platform's own libraries do (Qt itself would
// answer "/").
QString UserHome();
// Where the user's own data files go: $XDG_DATA_HOME, or ~/.local/share.
QString UserDataFolder();

class QtOs : public os::OperatingSystem {
 public:
  QtOs(ProcessLauncher& launcher, WindowRegistry& windows);

  // The caller's login session as the session's environment names it; by
  // default $XDG_SESSION_ID.
  std::function<QString()> sessionId;
  // The Icon key of a desktop entry for the program; empty leaves it out.
  std::function<QString()> shortcutIcon;

  ProcessLauncher& Launcher() { return launcher_; }
  // Runs work when the event loop next has its turn (at once where there is
  // no application); work still waiting when the system object ends is
  // dropped.
  void Later(std::function<void()> work);
  // The desktops of the session, as $XDG_CURRENT_DESKTOP names them.
  std::function<QString()> currentDesktop;
  // The bus the desktop's session manager is on; by default the session bus.
  std::function<QDBusConnection()> sessionBus;
  // How long a power action's answer is waited for: longer than the
  // session managers' own confirmation (GNOME's is 60 s). Past it the
  // action is reported as not (yet) done; it may still happen.
  int actionTimeoutMs = kActionTimeoutMs;
  static constexpr int kActionTimeoutMs = 90000;

  // Finds the session that logging off ends, without waiting for it:
  // sessionId's, or where the desktop does not pass that on (GNOME, MATE and
  // Cinnamon start programs under the user's service manager), the user's
  // graphical session as logind knows it. found gets empty, after one line
  // on standard error, when there is none or what was found does not look
  // like a session id.
  void LookUpLogOffSession(std::function<void(const QString&)> found);

  os::PathRules Paths() const override;
  std::intptr_t ShellExecute(os::WindowHandle owner, const std::optional<os::String>& verb, const os::String& file,
                             const std::optional<os::String>& parameters,
                             const std::optional<os::String>& directory, int showCommand) override;
  // A power action goes to the desktop's session manager, and only where
  // there is none to systemd's tools; finished hears the manager's answer or
  // the tool's exit status and first line of standard error.
  std::intptr_t ShellExecuteEx(os::WindowHandle owner, const std::optional<os::String>& verb, const os::String& file,
                               const std::optional<os::String>& parameters,
                               const std::optional<os::String>& directory, int showCommand,
                               os::ProgramFinished finished) override;
  // Always false: on Linux the program asks for no raised rights, so
  // ShellExecute's xdg-open already opens the page as the desktop user.
  bool OpenAsDesktopUser(const os::String& address) override;
  bool ShowWindow(os::WindowHandle window, int command) override;
  std::int32_t GetWindowLong(os::WindowHandle window, int index) override;
  std::int32_t SetWindowLong(os::WindowHandle window, int index, std::int32_t value) override;
  std::unique_ptr<os::ItemIdList> SHGetSpecialFolderLocation(os::WindowHandle owner, int folderId) override;
  bool SHGetPathFromIDList(const os::ItemIdList& list, os::String& path) override;
  std::unique_ptr<os::ShellLink> CreateShellLink() override;
  bool FileExists(const os::String& path) override;
  bool DirectoryExists(const os::String& path) override;
  os::String ProgramFileName() override;
  void ShowErrorBox(os::WindowHandle owner, const os::String& title, const os::String& message) override;

 private:
  void RunFallback(PowerAction action, os::ProgramFinished finished);
  void RunTool(const ToolCommand& command, os::ProgramFinished finished);

  ProcessLauncher& launcher_;
  WindowRegistry& windows_;
  QObject later_;
};

}  // namespace qtplatform
