// SPDX-License-Identifier: MIT
#pragma once
// An operating system in memory. It records every call with all of its
// arguments, in order, and keeps a small world that tests set up: files,
// folders, special folders, window states, and switches that make calls fail.
// By default it follows the Windows rules for paths and shortcuts.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "os/OperatingSystem.h"

namespace headless {

using os::String;
using os::WindowHandle;

struct RecordedCall {
  struct Argument {
    std::string name;
    std::string value;  // as printed: "quoted text", null, a number or a window's name
  };
  std::string function;
  std::vector<Argument> arguments;

  // "os FUNCTION name=value ...".
  std::string Line() const;
  // The value of one argument, or empty when there is none of that name.
  std::string Get(const std::string& name) const;
};

struct SavedShortcut {
  String target;
  String workingDirectory;
};

class HeadlessOs : public os::OperatingSystem {
 public:
  HeadlessOs();

  // What was called, in order; a listener hears each call as it is made.
  const std::vector<RecordedCall>& Calls() const { return calls_; }
  std::vector<RecordedCall> CallsTo(const std::string& function) const;
  void ClearCalls() { calls_.clear(); }
  std::function<void(const RecordedCall&)> listener;

  // Windows.
  void NameWindow(WindowHandle window, const std::string& name);
  bool IsWindowShown(WindowHandle window) const;
  // The platform itself shows or hides a window (not a call of the program's).
  void SetWindowShown(WindowHandle window, bool shown) { windows_[window].shown = shown; }
  std::int32_t ExStyle(WindowHandle window) const;

  // The world.
  void SetPathRules(const os::PathRules& rules) { rules_ = rules; }
  void AddFile(const String& path) { files_.insert(path); }
  void AddDirectory(const String& path) { directories_.insert(path); }
  void SetSpecialFolder(int folderId, const String& path) { specialFolders_[folderId] = path; }
  void RemoveSpecialFolder(int folderId) { specialFolders_.erase(folderId); }
  const std::map<String, SavedShortcut>& Shortcuts() const { return shortcuts_; }

  // Failure switches.
  String shellLinkUnavailable;           // non-empty: creating the link object fails with this system message
  os::HResult saveResult = os::kSOk;     // what Save returns when the folder exists
  os::HResult setPathResult = os::kSOk;  // what the link's SetPath returns
  os::HResult setWorkingDirectoryResult = os::kSOk;
  std::intptr_t shellExecuteResult = 42; // above 32 is the shell's success
  bool desktopShellAvailable = true;     // false: OpenAsDesktopUser reports that the route is not there
  // Programs started by ShellExecuteEx whose end has not been told yet, in
  // order; a test ends them with the outcome it chooses.
  std::vector<os::ProgramFinished> running;
  // Tells every running program's caller that it ended so.
  void FinishPrograms(const os::ProgramOutcome& outcome);
  // Calls (by their recorded name) that raise an OsError with this message
  // once recorded, as a platform call that fails with an exception does.
  std::map<std::string, String> raises;

  // os::OperatingSystem
  os::PathRules Paths() const override { return rules_; }
  std::intptr_t ShellExecute(WindowHandle owner, const std::optional<String>& verb, const String& file,
                             const std::optional<String>& parameters, const std::optional<String>& directory,
                             int showCommand) override;
  std::intptr_t ShellExecuteEx(WindowHandle owner, const std::optional<String>& verb, const String& file,
                               const std::optional<String>& parameters, const std::optional<String>& directory,
                               int showCommand, os::ProgramFinished finished) override;
  bool OpenAsDesktopUser(const String& address) override;
  bool ShowWindow(WindowHandle window, int command) override;
  std::int32_t GetWindowLong(WindowHandle window, int index) override;
  std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value) override;
  std::unique_ptr<os::ItemIdList> SHGetSpecialFolderLocation(WindowHandle owner, int folderId) override;
  bool SHGetPathFromIDList(const os::ItemIdList& list, String& path) override;
  std::unique_ptr<os::ShellLink> CreateShellLink() override;
  bool FileExists(const String& path) override;
  bool DirectoryExists(const String& path) override;
  String ProgramFileName() override;
  void ShowErrorBox(WindowHandle owner, const String& title, const String& message) override;

  // For the link object: records one of its calls.
  void Record(RecordedCall call);
  std::string WindowName(WindowHandle window) const;
  os::HResult SaveShortcut(const String& path, const SavedShortcut& shortcut);

 private:
  // Both shell calls print the same arguments under their own names.
  void RecordShellExecute(const char* call, WindowHandle owner, const std::optional<String>& verb, const String& file,
                          const std::optional<String>& parameters, const std::optional<String>& directory,
                          int showCommand);
  void RaiseIfAsked(const std::string& call) const;

  struct WindowState {
    bool shown = false;
    std::int32_t exStyle = 0;
  };

  os::PathRules rules_;
  std::vector<RecordedCall> calls_;
  std::map<WindowHandle, std::string> windowNames_;
  std::map<WindowHandle, WindowState> windows_;
  std::set<String> files_;
  std::set<String> directories_;
  std::map<int, String> specialFolders_;
  std::map<String, SavedShortcut> shortcuts_;
  String programFileName_;
};

// Printing of argument values.
std::string Quoted(const String& value);
std::string Quoted(const std::optional<String>& value);

}  // namespace headless
