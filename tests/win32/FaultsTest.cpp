// SPDX-License-Identifier: MIT
// What the Windows OS calls do when the world around them fails or is
// hostile, on the real API under Wine. The tests that need a prepared world
// (planted links, a planted or missing shutdown.exe) are run by faults.sh,
// which sets it up in a prefix of its own and names it in the environment;
// elsewhere they are skipped.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "os/System.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Os.h"
#include "shell/Unit_Shortcuts.h"

namespace {

using text::String;
using win32::ComPtr;
using win32::FromWide;
using win32::KernelHandle;
using win32::Wide;

std::optional<String> Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return FromWide(value, length);
}

std::optional<std::string> FileContents(const String& path) {
  KernelHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  if (!file.Valid()) return std::nullopt;
  std::string contents(4096, '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), contents.data(), static_cast<DWORD>(contents.size()), &read, nullptr)) return std::nullopt;
  contents.resize(read);
  return contents;
}

bool Exists(const String& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsEmptyFolder(const String& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((Wide(path) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool empty = true;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") empty = false;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return empty;
}

// Whether the file system shows a program the link at `path` itself: a
// reparse point that stays one when opened without following it. Windows
// does; Wine 8 shows a host link to a file as the file, a dangling one as
// nothing, and a host link to a folder as a reparse point that opens as the
// folder.
enum class LinkView { Hidden, FollowedWhenOpened, Itself };

LinkView ViewOfLink(const String& path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return LinkView::Hidden;
  }
  KernelHandle link(CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  FILE_ATTRIBUTE_TAG_INFO opened{};
  bool itself = link.Valid() && GetFileInformationByHandleEx(link.Get(), FileAttributeTagInfo, &opened, sizeof opened) &&
                (opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return itself ? LinkView::Itself : LinkView::FollowedWhenOpened;
}

bool LoadsAsShortcutTo(const String& path, const String& target) {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  wchar_t loaded[MAX_PATH] = {};
  bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out())) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.Out())) &&
            SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(loaded, MAX_PATH, nullptr, 0));
  return ok && FromWide(std::wstring(loaded)) == target;
}

class Faults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  win32::Win32Os system;
  os::ScopedSystem installed{system};
  String program = system.ProgramFileName();
};

// faults.sh plants, in the folder VELMORA_LINK_FIXTURES names, one folder per
// case holding Velmora.lnk as a host symbolic link: to-file (to "victim",
// which holds "precious"), dangling (to "absent") and to-folder (to the empty
// "folder"); and in "hard", Velmora.lnk as a hard link to the victim.
TEST_F(Faults, AShortcutReplacesALinkAtItsNameAndNeverWritesThroughIt) {
  std::optional<String> fixtures = Environment(L"VELMORA_LINK_FIXTURES");
  if (!fixtures) GTEST_SKIP() << "faults.sh plants the links";
  int hidden = 0;
  for (const char16_t* name : {u"to-file", u"dangling", u"to-folder", u"hard"}) {
    SCOPED_TRACE(text::ToUtf8(name));
    const String folder = *fixtures + u"\\" + name;
    const String path = folder + u"\\Velmora.lnk";
    LinkView view = ViewOfLink(path);
    // A link the program cannot see (Wine shows a host link to a file as the
    // file) is replaced all the same: the shortcut takes the name as a new file.
    if (view == LinkView::Hidden) ++hidden;
    bool saved = shell::CreateShortcutFile(program, u"Velmora", folder, shell::kNoSpecialFolder);
    if (view != LinkView::FollowedWhenOpened) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(GetFileAttributesW(Wide(path).c_str()) & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY), 0u);
      EXPECT_TRUE(LoadsAsShortcutTo(path, program));
    } else {
      // The link cannot be removed without reaching its target: the save
      // fails honestly.
      EXPECT_FALSE(saved);
    }
    EXPECT_EQ(FileContents(*fixtures + u"\\victim"), std::optional<std::string>("precious\n"));
    EXPECT_FALSE(Exists(*fixtures + u"\\absent"));
    EXPECT_TRUE(IsEmptyFolder(*fixtures + u"\\folder"));
  }
  std::printf("%d of 4 planted links were hidden from the program\n", hidden);
}

// A shell link cannot hold a program path of MAX_PATH characters or more: no
// shortcut is left behind, and the routine says so.
TEST_F(Faults, AProgramPathTooLongForALinkLeavesNoShortcut) {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  // Wine reuses process ids from run to run: the folder gets a name no run has used.
  String root = FromWide(std::wstring(base)) + u"velmora-long-" + FromWide(std::to_wstring(GetCurrentProcessId()));
  for (int n = 0; !CreateDirectoryW(Wide(root).c_str(), nullptr); ++n) {
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_LT(n, 100);
    root += u"x";
  }
  const String desktop = root + u"\\Desktop";
  std::vector<String> folders{desktop};
  String deep = root;
  while (deep.size() < 280) folders.push_back(deep += u"\\" + String(60, u'd'));
  const String longProgram = deep + u"\\velmora.exe";
  auto extended = [](const String& path) { return L"\\\\?\\" + Wide(path); };
  for (const String& folder : folders) ASSERT_TRUE(CreateDirectoryW(extended(folder).c_str(), nullptr));
  ASSERT_TRUE(KernelHandle(CreateFileW(extended(longProgram).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)).Valid());
  // Otherwise the routine stops at its first step and the link is never tried.
  ASSERT_TRUE(system.FileExists(longProgram)) << "long paths are not seen here";

  EXPECT_FALSE(shell::CreateShortcutFile(longProgram, u"Velmora", desktop, shell::kNoSpecialFolder));
  EXPECT_TRUE(IsEmptyFolder(desktop));

  DeleteFileW(extended(longProgram).c_str());
  DeleteFileW(Wide(desktop + u"\\Velmora.lnk").c_str());
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) RemoveDirectoryW(extended(*folder).c_str());
  RemoveDirectoryW(Wide(root).c_str());
}

TEST_F(Faults, NoShortcutWhereTheNameIsAFolderOrTheFolderIsAFile) {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  const String root = FromWide(std::wstring(base)) + u"velmora-faults-" + FromWide(std::to_wstring(GetCurrentProcessId()));
  const String entryFolder = root + u"\\Velmora.lnk";
  const String notAFolder = root + u"\\Desktop";
  ASSERT_TRUE(CreateDirectoryW(Wide(root).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(Wide(entryFolder).c_str(), nullptr));
  ASSERT_TRUE(KernelHandle(CreateFileW(Wide(notAFolder).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)).Valid());

  EXPECT_FALSE(shell::CreateShortcutFile(program, u"Velmora", root, shell::kNoSpecialFolder));
  EXPECT_TRUE(IsEmptyFolder(entryFolder));
  EXPECT_FALSE(shell::CreateShortcutFile(program, u"Velmora", notAFolder, shell::kNoSpecialFolder));
  EXPECT_EQ(FileContents(notAFolder), std::optional<std::string>(""));

  RemoveDirectoryW(Wide(entryFolder).c_str());
  DeleteFileW(Wide(notAFolder).c_str());
  RemoveDirectoryW(Wide(root).c_str());
}

TEST_F(Faults, AnUnresolvableSpecialFolderIsNoShortcut) {
  constexpr int kNoSuchFolder = 0xfe;  // within the folder mask, and no folder has it
  EXPECT_EQ(system.SHGetSpecialFolderLocation(os::kNoWindow, kNoSuchFolder), nullptr);
  EXPECT_FALSE(shell::CreateShortcutFile(program, u"Velmora", u"", kNoSuchFolder));
}

// faults.sh puts a recorder at the system directory's shutdown.exe (or a
// file that is no program, or nothing: VELMORA_SHUTDOWN_TOOL says which),
// and planted copies that log to VELMORA_PLANTED_LOG into this program's
// folder and the current directory. Only the system's tool may run.
TEST_F(Faults, OnlyTheSystemDirectorysShutdownToolIsStarted) {
  std::optional<String> tool = Environment(L"VELMORA_SHUTDOWN_TOOL");
  std::optional<String> log = Environment(L"VELMORA_SHUTDOWN_LOG");
  std::optional<String> planted = Environment(L"VELMORA_PLANTED_LOG");
  if (!tool || !log || !planted) GTEST_SKIP() << "faults.sh plants the tools";
  const bool runs = *tool == u"recorder" || *tool == u"failing recorder";

  std::intptr_t result = system.ShellExecute(os::kNoWindow, String(u"open"), u"shutdown.exe", String(u"-a"),
                                             std::nullopt, os::kSwHide);

  EXPECT_EQ(result > 32, runs) << text::ToUtf8(*tool) << ": " << result;
  if (runs) {
    std::optional<std::string> recorded;
    for (int i = 0; i < 100 && !(recorded = FileContents(*log)); ++i) Sleep(100);
    // The recorder's line: who started it, and the parameters.
    EXPECT_EQ(recorded, std::optional<std::string>("tests.exe -a\n"));
  } else {
    Sleep(1500);  // long enough for a wrongly started copy to write its line
    EXPECT_FALSE(FileContents(*log).has_value());
  }
  EXPECT_FALSE(FileContents(*planted).has_value()) << "a planted shutdown.exe ran";
}

}  // namespace
