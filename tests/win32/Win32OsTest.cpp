// SPDX-License-Identifier: MIT
// The operating-system calls on the real API, under Wine.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include "os/System.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Os.h"
#include "platform/win32/SystemMessage.h"
#include "shell/Unit_Shortcuts.h"

namespace {

using text::String;
using win32::FromWide;
using win32::Wide;

String SystemDirectory() {
  wchar_t buffer[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  return FromWide(buffer, length);
}

TEST(ResolveShellFile, StartsTheShutdownToolFromTheSystemDirectoryAndNothingElse) {
  EXPECT_EQ(win32::ResolveShellFile(u"shutdown.exe"), SystemDirectory() + u"\\shutdown.exe");
  EXPECT_EQ(win32::ResolveShellFile(u"SHUTDOWN.EXE"), SystemDirectory() + u"\\SHUTDOWN.EXE");
  for (const String& file : {String(u"http://www.velmora.example/?qq=VelmoraKit1.0.20140808"), String(u"shutdown"),
                             String(u"C:\\Tools\\shutdown.exe"), String(u"shutdown.exe.lnk")}) {
    EXPECT_EQ(win32::ResolveShellFile(file), file) << text::ToUtf8(file);
  }
}

// A fresh folder under the temporary directory, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    path_ = FromWide(std::wstring(base)) + u"velmora-test-" + FromWide(std::to_wstring(GetCurrentProcessId()));
    CreateDirectoryW(Wide(path_).c_str(), nullptr);
  }
  ~TemporaryFolder() {
    std::wstring pattern = Wide(path_) + L"\\*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
          std::wstring full = Wide(path_) + L"\\" + name;
          if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveDirectoryW(full.c_str());
          } else {
            DeleteFileW(full.c_str());
          }
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(Wide(path_).c_str());
  }
  const String& Path() const { return path_; }
  String Add(const String& name, bool directory) const {
    String full = path_ + u"\\" + name;
    if (directory) {
      CreateDirectoryW(Wide(full).c_str(), nullptr);
    } else {
      HANDLE file = CreateFileW(Wide(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      CloseHandle(file);
    }
    return full;
  }

 private:
  String path_;
};

class Win32OsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  win32::Win32Os system;
  os::ScopedSystem installed{system};
  TemporaryFolder folder;
};

struct LoadedShortcut {
  bool loaded = false;
  String target;
  String workingDirectory;
};

LoadedShortcut LoadShortcut(const String& path) {
  LoadedShortcut shortcut;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ))) {
    wchar_t target[MAX_PATH] = {};
    wchar_t directory[MAX_PATH] = {};
    link->GetPath(target, MAX_PATH, nullptr, 0);
    link->GetWorkingDirectory(directory, MAX_PATH);
    shortcut = {true, FromWide(std::wstring(target)), FromWide(std::wstring(directory))};
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  return shortcut;
}

TEST_F(Win32OsTest, ASavedShortcutReadsBackWithItsTargetAndWorkingDirectory) {
  String tools = folder.Add(u"Tools", true);
  String target = folder.Add(u"Tools\\Timer.exe", false);
  String links = folder.Add(u"Links", true);

  ASSERT_TRUE(shell::CreateShortcutFile(target, u"", links + u"\\", shell::kNoSpecialFolder));

  LoadedShortcut shortcut = LoadShortcut(links + u"\\Timer.lnk");
  ASSERT_TRUE(shortcut.loaded);
  EXPECT_EQ(text::ToUtf8(shortcut.target), text::ToUtf8(target));
  EXPECT_EQ(text::ToUtf8(shortcut.workingDirectory), text::ToUtf8(tools + u"\\"));
}

TEST_F(Win32OsTest, NoShortcutIntoAMissingFolderOrForAMissingFile) {
  String target = folder.Add(u"Timer.exe", false);
  EXPECT_FALSE(shell::CreateShortcutFile(target, u"Velmora", folder.Path() + u"\\Missing", shell::kNoSpecialFolder));
  EXPECT_FALSE(shell::CreateShortcutFile(folder.Path() + u"\\Missing.exe", u"Velmora", folder.Path(),
                                         shell::kNoSpecialFolder));
  EXPECT_FALSE(system.FileExists(folder.Path() + u"\\Velmora.lnk"));
}

TEST_F(Win32OsTest, FileAndDirectoryQueriesTellTheKindApart) {
  struct Case {
    String path;
    bool file;
    bool directory;
  };
  const Case cases[] = {
      {folder.Add(u"a.txt", false), true, false},
      {folder.Add(u"sub", true), false, true},
      {folder.Path() + u"\\missing", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(system.FileExists(c.path), c.file) << text::ToUtf8(c.path);
    EXPECT_EQ(system.DirectoryExists(c.path), c.directory) << text::ToUtf8(c.path);
  }
}

TEST_F(Win32OsTest, TheProgramFileIsThisProgram) {
  String program = system.ProgramFileName();
  EXPECT_TRUE(program.ends_with(u"\\velmora_win32_tests.exe")) << text::ToUtf8(program);
  EXPECT_TRUE(system.FileExists(program));
}

TEST_F(Win32OsTest, TheDesktopFolderResolvesToAnExistingDirectory) {
  std::unique_ptr<os::ItemIdList> list = system.SHGetSpecialFolderLocation(os::kNoWindow, os::kCsidlDesktop);
  ASSERT_NE(list, nullptr);
  String path;
  ASSERT_TRUE(system.SHGetPathFromIDList(*list, path));
  EXPECT_TRUE(system.DirectoryExists(path)) << text::ToUtf8(path);
}

TEST(Win32ShellLink, WithoutTheComponentLibraryTheErrorNamesTheSystemMessageAndTheClass) {
  // COM is not initialised on this thread here, so the object cannot be made.
  win32::Win32Os system;
  try {
    system.CreateShellLink();
    FAIL() << "the shell link object was created";
  } catch (const os::OsError& error) {
    EXPECT_EQ(text::ToUtf8(error.Message()),
              text::ToUtf8(win32::SystemMessage(CO_E_NOTINITIALIZED) + u", ClassID: " + os::kClsidShellLink));
  }
}

}  // namespace
