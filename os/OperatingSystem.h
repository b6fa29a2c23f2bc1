// SPDX-License-Identifier: MIT
#pragma once
// The operating-system calls the program makes, declared by what the program
// needs of them. Windows implements them with the real API, Linux with
// stand-ins that receive the same arguments, and tests with a recorder.
//
// Arguments keep the meaning (and, in a recorder's output, the names) of the
// Windows calls they stand for, so that every platform is handed exactly what
// the Windows shell would be handed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "text/Utf.h"

namespace os {

using text::String;

// An opaque native window handle; 0 is "no window".
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// A COM-style result code: 0 is success (S_OK), negative is failure.
using HResult = std::int32_t;
inline constexpr HResult kSOk = 0;
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kEAccessDenied = static_cast<HResult>(0x80070005u);
inline constexpr bool Failed(HResult result) { return result < 0; }

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShow = 5;

// Window-long indexes and extended styles.
inline constexpr int kGwlExStyle = -20;
inline constexpr std::int32_t kWsExToolWindow = 0x80;

// Shell folder identifiers.
inline constexpr int kCsidlDesktop = 0;

// Longest path, in UTF-16 units with its terminator, that a special folder
// lookup can return.
inline constexpr std::size_t kMaxPath = 260;

// Raised by a platform call that fails in a way the caller cannot go on from;
// the application's default handler shows its message in an error box.
class OsError : public std::runtime_error {
 public:
  explicit OsError(const String& message) : std::runtime_error(text::ToUtf8(message)), message_(message) {}
  const String& Message() const { return message_; }

 private:
  String message_;
};

// A shell item identifier list, owned: the platform frees it with the object.
class ItemIdList {
 public:
  virtual ~ItemIdList() = default;
};

// The shell link object, through the two interfaces the program uses.
class ShellLink {
 public:
  virtual ~ShellLink() = default;
  // IShellLinkW
  virtual HResult SetPath(const String& file) = 0;
  virtual HResult SetWorkingDirectory(const String& directory) = 0;
  // IPersistFile
  virtual HResult Save(const String& linkPath, bool remember) = 0;
};

// How a program handed to ShellExecuteEx ended, as far as the system tells.
struct ProgramOutcome {
  enum class Kind {
    kDone,       // it did what it was asked
    kFailed,     // it refused or failed; reason holds the system's words
    kCancelled,  // the user or a program with unsaved work cancelled it
    kNoAnswer,   // nothing was heard back in time; it may still happen
  };
  Kind kind = Kind::kDone;
  String reason;
};
using ProgramFinished = std::function<void(const ProgramOutcome&)>;

// How the platform writes paths: the delimiter it joins with, the characters
// that end a directory part, and the extension of a shortcut file.
struct PathRules {
  char16_t delimiter;
  String fileNameDelimiters;
  String shortcutExtension;
};

class OperatingSystem {
 public:
  virtual ~OperatingSystem() = default;

  virtual PathRules Paths() const = 0;

  // ShellExecuteW. A null optional is a null string argument. Returns the
  // shell's instance value (above 32 is success); nobody in the program looks.
  virtual std::intptr_t ShellExecute(WindowHandle owner, const std::optional<String>& verb, const String& file,
                                     const std::optional<String>& parameters,
                                     const std::optional<String>& directory, int showCommand) = 0;

  // ShellExecuteExW with SEE_MASK_NOCLOSEPROCESS: the same call as
  // ShellExecute, and where it started something (above 32), finished is
  // called once, later, on the window's thread, with how it ended. It is
  // not called after the system object is gone.
  virtual std::intptr_t ShellExecuteEx(WindowHandle owner, const std::optional<String>& verb, const String& file,
                                       const std::optional<String>& parameters,
                                       const std::optional<String>& directory, int showCommand,
                                       ProgramFinished finished) = 0;

  // Asks the desktop's own shell, which runs as the user at the desk, to open
  // an address, so that a program running with raised rights does not start
  // the browser with them too. True when the shell took the address; false
  // when that route is not there (no such shell running, a call refused), in
  // which case nothing was opened.
  virtual bool OpenAsDesktopUser(const String& address) = 0;

  // user32
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  virtual std::int32_t GetWindowLong(WindowHandle window, int index) = 0;
  virtual std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value) = 0;

  // Special folders: a null result is a failed lookup.
  virtual std::unique_ptr<ItemIdList> SHGetSpecialFolderLocation(WindowHandle owner, int folderId) = 0;
  // False when the list names no file-system folder. On Windows the path is
  // written into the shell's buffer of kMaxPath units with the terminator,
  // and a longer one fails too; other systems have no such limit.
  virtual bool SHGetPathFromIDList(const ItemIdList& list, String& path) = 0;

  // Creates the shell link object, or throws OsError with the system's
  // message and the class identifier ("%s, ClassID: %s").
  virtual std::unique_ptr<ShellLink> CreateShellLink() = 0;

  // File queries; both follow symbolic links.
  virtual bool FileExists(const String& path) = 0;
  virtual bool DirectoryExists(const String& path) = 0;

  // Full path of the running program file.
  virtual String ProgramFileName() = 0;

  // The application's error box (modal, one OK button).
  virtual void ShowErrorBox(WindowHandle owner, const String& title, const String& message) = 0;
};

// The shell link class, for messages.
inline constexpr char16_t kClsidShellLink[] = u"{00021401-0000-0000-C000-000000000046}";

}  // namespace os
