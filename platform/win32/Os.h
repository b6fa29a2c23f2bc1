// SPDX-License-Identifier: MIT
#pragma once
// The operating-system calls on the real Windows API.
#include <set>

#include "os/OperatingSystem.h"
#include "platform/win32/ProgramWatch.h"
#include "platform/win32/WindowsApi.h"

namespace win32 {

struct NotificationArea;

class Win32Os : public os::OperatingSystem {
 public:
  // Where the program's tray icon is, for hiding a form into it; without
  // one, forms are hidden as asked.
  explicit Win32Os(const NotificationArea* notificationArea = nullptr) : notificationArea_(notificationArea) {}

  os::PathRules Paths() const override;
  std::intptr_t ShellExecute(os::WindowHandle owner, const std::optional<os::String>& verb, const os::String& file,
                             const std::optional<os::String>& parameters,
                             const std::optional<os::String>& directory, int showCommand) override;
  // ShellExecuteExW with the process handle kept; its end is waited for off
  // the window's thread.
  std::intptr_t ShellExecuteEx(os::WindowHandle owner, const std::optional<os::String>& verb, const os::String& file,
                               const std::optional<os::String>& parameters,
                               const std::optional<os::String>& directory, int showCommand,
                               os::ProgramFinished finished) override;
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
  const NotificationArea* notificationArea_;
  // Forms minimised because they were hidden while no icon could bring them back.
  std::set<HWND> minimisedForHide_;
  ProgramWatch programs_;
};

// The file ShellExecute is really handed: the system's shutdown tool by its
// full path in the system directory (the program runs elevated, so a
// "shutdown.exe" in its own folder or the current directory must never be
// the one started); any other file as given.
os::String ResolveShellFile(const os::String& file);

}  // namespace win32
