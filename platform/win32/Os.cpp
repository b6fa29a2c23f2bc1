// SPDX-License-Identifier: MIT
#include "platform/win32/WindowsApi.h"

#include "platform/win32/Os.h"

#include <cstring>
#include <random>
#include <vector>

#include "core/PowerActions.h"
#include "platform/win32/DesktopShell.h"
#include "platform/win32/Handles.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/NotificationArea.h"
#include "platform/win32/PlatformState.h"
#include "platform/win32/SystemMessage.h"
#include "platform/win32/Window.h"
#include "platform/win32/WideText.h"

namespace win32 {

namespace {

// Carries out the program's operating-system calls on Win32: launching through the shell, window
// state, special folders, shortcuts, file checks and error text. Text is converted to wide
// strings, the native function runs, and the result comes back in the interface's own types. Item
// lists and shortcuts are returned as objects that release their native resource themselves.
// Failure shows differently by call: creating a shortcut object throws, folder lookups return null
// or false, and launches and shortcut setters pass the native code on. Creating shortcuts and
// opening through the desktop's shell need COM initialised on the calling thread.
HWND ToHwnd(os::WindowHandle window) { return reinterpret_cast<HWND>(window); }

bool IsFormWindow(HWND window) {
  wchar_t className[32] = {};
  return GetClassNameW(window, className, 32) > 0 && std::wcscmp(className, kFormClass) == 0;
}

// The pointer borrows the optional's buffer, so the optional must outlive the native call. Null
// stands for "not given", which the shell treats differently from an empty string.
const wchar_t* OrNull(const std::optional<std::wstring>& text) { return text ? text->c_str() : nullptr; }

std::optional<std::wstring> WideOrNone(const std::optional<os::String>& text) {
  if (!text) return std::nullopt;
  return Wide(*text);
}

// A link planted at the shortcut's name (a symbolic link, a junction, any
// reparse point) is removed before the shell writes there, so that Save
// makes a new file instead of writing through to the link's target. The
// link is opened as itself and deleted through that handle, which never
// reaches the target, whether it points at a file or a folder. Where the
// file system hands out the target even so (Wine shows a host folder link
// as a reparse point but opens the folder it points at), nothing is removed
// and Save fails as it does on a folder.
void RemoveLinkAt(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return;
  // DELETE access is what permits the disposition set below, and backup semantics let a folder
  // link be opened at all.
  KernelHandle link(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!link.Valid()) return;
  FILE_ATTRIBUTE_TAG_INFO opened{};
  // The attributes are read again from the handle, since what was opened may not be what the path
  // showed a moment earlier. Only an object that is itself a reparse point is deleted.
  if (!GetFileInformationByHandleEx(link.Get(), FileAttributeTagInfo, &opened, sizeof opened) ||
      (opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return;
  }
  // This only marks the link; it disappears when the handle closes as the function returns, which
  // is before Save writes the new file.
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(link.Get(), FileDispositionInfo, &disposition, sizeof disposition);
}

HRESULT LastError() { return HRESULT_FROM_WIN32(GetLastError()); }

// Marks an open file for deletion when its handle closes: the file that
// handle has, whatever name it has by then.
void DeleteOnClose(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// Gives the open file the name `path`, replacing whatever file stands there.
bool RenameOver(HANDLE file, const std::wstring& path) {
  const std::size_t nameBytes = path.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(rename->FileName, path.c_str(), nameBytes + sizeof(wchar_t));
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
}

// Writes `contents` as the file at `path` without ever opening what stands
// there: a new file of a unique name is made in the same folder (it cannot
// exist before, so no link can be planted at it), filled, and renamed over
// the name through its own handle. A hard link or any other file at the
// name loses only its name; the file it shares stays as it was. On every
// failure the new file is deleted through that same handle.
HRESULT ReplaceFileWith(const std::wstring& path, const void* contents, DWORD size) {
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
  const std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
  std::random_device random;
  HANDLE made = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && made == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t suffix[32];
    swprintf(suffix, 32, L".%08x%08x.tmp", random(), random());
    // No sharing: nobody else opens, renames or deletes it while it is ours.
    made = CreateFileW((folder + L"~" + name + suffix).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (made == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      return LastError();
    }
  }
  KernelHandle file(made);
  if (!file.Valid()) return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
  DWORD written = 0;
  const bool wrote = WriteFile(file.Get(), contents, size, &written, nullptr) != FALSE;
  if (!wrote || written != size) {
    // A short write that reports success has no error code of its own.
    const HRESULT error = wrote ? E_FAIL : LastError();
    DeleteOnClose(file.Get());
    return error;
  }
  if (!RenameOver(file.Get(), path)) {
    const HRESULT error = LastError();
    DeleteOnClose(file.Get());
    return error;
  }
  // Hidden only while it was being written.
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
  SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic);
  return S_OK;
}

// Owns an item list that the shell allocated with the COM task allocator, so CoTaskMemFree must
// release it. Copying is disabled because two owners would free the same list twice.
class Win32ItemIdList : public os::ItemIdList {
 public:
  explicit Win32ItemIdList(LPITEMIDLIST list) : list_(list) {}
  ~Win32ItemIdList() override { CoTaskMemFree(list_); }
  Win32ItemIdList(const Win32ItemIdList&) = delete;
  Win32ItemIdList& operator=(const Win32ItemIdList&) = delete;
  LPCITEMIDLIST Get() const { return list_; }

 private:
  LPITEMIDLIST list_;
};

class Win32ShellLink : public os::ShellLink {
 public:
  explicit Win32ShellLink(ComPtr<IShellLinkW> link) : link_(std::move(link)) {}

  // A shell link holds its paths in fields of MAX_PATH characters; a longer
  // one would be cut off or left out (Wine saved a link without its item
  // list), leaving a shortcut that starts nothing.
  os::HResult SetPath(const os::String& file) override {
    const std::wstring path = Wide(file);
    if (path.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    return link_->SetPath(path.c_str());
  }
  os::HResult SetWorkingDirectory(const os::String& directory) override {
    const std::wstring path = Wide(directory);
    if (path.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    return link_->SetWorkingDirectory(path.c_str());
  }
  // The link is written the way IPersistFile::Save writes it, but into
  // memory first, and from there whole into a new file that takes the name
  // (see ReplaceFileWith): saving in place would write into whatever file
  // stands at the name, a hard link to another file included. The link
  // object is never bound to the file, which is all `remember` would add.
  os::HResult Save(const os::String& linkPath, bool) override {
    ComPtr<IPersistStream> persist;
    HRESULT result = link_->QueryInterface(IID_IPersistStream, persist.Out());
    if (FAILED(result)) return result;
    ComPtr<IStream> memory;
    result = CreateStreamOnHGlobal(nullptr, TRUE, memory.Put());
    if (FAILED(result)) return result;
    result = persist->Save(memory.Get(), TRUE);
    if (FAILED(result)) return result;
    HGLOBAL global = nullptr;
    result = GetHGlobalFromStream(memory.Get(), &global);
    if (FAILED(result)) return result;
    STATSTG status{};
    result = memory->Stat(&status, STATFLAG_NONAME);
    if (FAILED(result)) return result;
    if (status.cbSize.QuadPart > 0x7fffffff) return E_FAIL;
    const void* bytes = GlobalLock(global);
    if (bytes == nullptr) return LastError();
    const std::wstring path = Wide(linkPath);
    RemoveLinkAt(path);
    result = ReplaceFileWith(path, bytes, static_cast<DWORD>(status.cbSize.QuadPart));
    GlobalUnlock(global);
    return result;
  }

 private:
  ComPtr<IShellLinkW> link_;
};

// The attributes of what a path names, with a symbolic link followed to its
// target; none when nothing (or a dangling link) is there.
std::optional<DWORD> TargetAttributes(const os::String& path) {
  std::wstring widePath = Wide(path);
  DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return attributes;
  // Without the open-reparse-point flag the open follows the link to its target. Zero access is
  // enough to read attributes, and backup semantics allow the target to be a folder. A target that
  // cannot be opened counts as absent, so FileExists and DirectoryExists are both false for it.
  KernelHandle target(CreateFileW(widePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.Valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(target.Get(), &information)) return std::nullopt;
  return information.dwFileAttributes;
}

}  // namespace

os::String ResolveShellFile(const os::String& file) {
  if (!core::IsShutdownTool(file)) return file;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    UINT length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) return file;  // no system directory: the shell's search is all there is
    if (length < buffer.size()) return FromWide(buffer.data(), length) + u"\\" + file;
    buffer.resize(length);
  }
}

os::PathRules Win32Os::Paths() const { return {u'\\', u"\\:", u".lnk"}; }

std::intptr_t Win32Os::ShellExecute(os::WindowHandle owner, const std::optional<os::String>& verb,
                                    const os::String& file, const std::optional<os::String>& parameters,
                                    const std::optional<os::String>& directory, int showCommand) {
  // These named locals keep the converted text alive until ShellExecuteW returns, as OrNull hands
  // out pointers into them.
  std::optional<std::wstring> wideVerb = WideOrNone(verb);
  std::optional<std::wstring> wideParameters = WideOrNone(parameters);
  std::optional<std::wstring> wideDirectory = WideOrNone(directory);
  std::wstring wideFile = Wide(ResolveShellFile(file));
  HINSTANCE result = ShellExecuteW(ToHwnd(owner), OrNull(wideVerb), wideFile.c_str(), OrNull(wideParameters),
                                   OrNull(wideDirectory), showCommand);
  // This is not a real instance handle: a value above 32 means success, and lower ones are error
  // codes.
  return reinterpret_cast<std::intptr_t>(result);
}

std::intptr_t Win32Os::ShellExecuteEx(os::WindowHandle owner, const std::optional<os::String>& verb,
                                      const os::String& file, const std::optional<os::String>& parameters,
                                      const std::optional<os::String>& directory, int showCommand,
                                      os::ProgramFinished finished) {
  std::optional<std::wstring> wideVerb = WideOrNone(verb);
  std::optional<std::wstring> wideParameters = WideOrNone(parameters);
  std::optional<std::wstring> wideDirectory = WideOrNone(directory);
  std::wstring wideFile = Wide(ResolveShellFile(file));
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No UI of the shell's own, as with ShellExecuteW: a failure is the
  // program's to tell.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = ToHwnd(owner);
  info.lpVerb = OrNull(wideVerb);
  info.lpFile = wideFile.c_str();
  info.lpParameters = OrNull(wideParameters);
  info.lpDirectory = OrNull(wideDirectory);
  info.nShow = showCommand;
  if (!::ShellExecuteExW(&info)) {
    // The shell's own value where it gave one, as ShellExecuteW returns it.
    const auto instance = reinterpret_cast<std::intptr_t>(info.hInstApp);
    if (instance > 0 && instance <= 32) return instance;
    const DWORD error = GetLastError();
    return error > 0 && error <= 32 ? static_cast<std::intptr_t>(error) : SE_ERR_NOASSOC;
  }
  const std::intptr_t started = reinterpret_cast<std::intptr_t>(info.hInstApp);
  // Without a process handle (the shell handed the file to a program that
  // was already running) or a wait, the tool runs and its result is not heard.
  if (info.hProcess != nullptr) programs_.Watch(info.hProcess, file, std::move(finished));
  return started > 32 ? started : 33;
}

bool Win32Os::OpenAsDesktopUser(const os::String& address) { return OpenThroughDesktopShell(Wide(address)); }

bool Win32Os::ShowWindow(os::WindowHandle window, int command) {
  HWND target = ToHwnd(window);
  if (command == os::kSwHide && notificationArea_ != nullptr && !notificationArea_->iconShown &&
      IsFormWindow(target)) {
    // With no icon in the notification area nothing could bring a hidden
    // form back (and a running countdown with it): it goes to the task bar.
    minimisedForHide_.insert(target);
    return ::ShowWindow(target, SW_MINIMIZE) != FALSE;
  }
  if (command != os::kSwHide && minimisedForHide_.erase(target) > 0) {
    return ::ShowWindow(target, SW_RESTORE) != FALSE;
  }
  const bool wasVisible = ::ShowWindow(target, command) != FALSE;
  // SW_SHOW leaves a window the user minimised minimised; whoever asks to
  // see the window must see it, so it is restored to its place as well.
  if (command == SW_SHOW && IsIconic(target)) ::ShowWindow(target, SW_RESTORE);
  return wasVisible;
}

std::int32_t Win32Os::GetWindowLong(os::WindowHandle window, int index) {
  return static_cast<std::int32_t>(GetWindowLongW(ToHwnd(window), index));
}

std::int32_t Win32Os::SetWindowLong(os::WindowHandle window, int index, std::int32_t value) {
  return static_cast<std::int32_t>(SetWindowLongW(ToHwnd(window), index, value));
}

std::unique_ptr<os::ItemIdList> Win32Os::SHGetSpecialFolderLocation(os::WindowHandle owner, int folderId) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(::SHGetSpecialFolderLocation(ToHwnd(owner), folderId, &list)) || list == nullptr) return nullptr;
  return std::make_unique<Win32ItemIdList>(list);
}

bool Win32Os::SHGetPathFromIDList(const os::ItemIdList& list, os::String& path) {
  wchar_t buffer[MAX_PATH] = {};
  // The list must be one made by SHGetSpecialFolderLocation above, as the cast is unchecked. On
  // failure, such as a virtual folder with no file system path, `path` keeps its old value.
  if (!SHGetPathFromIDListW(static_cast<const Win32ItemIdList&>(list).Get(), buffer)) return false;
  path = FromWide(std::wstring(buffer));
  return true;
}

std::unique_ptr<os::ShellLink> Win32Os::CreateShellLink() {
  ComPtr<IShellLinkW> link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                    IID_IShellLinkW, link.Out());
  if (FAILED(result) || !link) {
    throw os::OsError(SystemMessage(result) + u", ClassID: " + os::kClsidShellLink);
  }
  return std::make_unique<Win32ShellLink>(std::move(link));
}

bool Win32Os::FileExists(const os::String& path) {
  std::optional<DWORD> attributes = TargetAttributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Os::DirectoryExists(const os::String& path) {
  std::optional<DWORD> attributes = TargetAttributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

os::String Win32Os::ProgramFileName() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A full buffer means the name was cut short: try again with more room.
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    // Doubling from 260 reaches 33280 after seven steps; at that size the loop ends and returns
    // what it has, even if cut short.
    if (buffer.size() >= 32768) return FromWide(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

void Win32Os::ShowErrorBox(os::WindowHandle owner, const os::String& title, const os::String& message) {
  // In the platform's style while one lives; in the system's colours
  // before and after.
  const std::wstring text = Wide(message);
  const std::wstring caption = Wide(title);
  if (const PlatformState* state = CurrentPlatformState()) {
    StyledMessageBox(ToHwnd(owner), text, caption, MB_OK | MB_ICONERROR, state->style);
  } else {
    StyledMessageBox(ToHwnd(owner), text, caption, MB_OK | MB_ICONERROR, StyleColours());
  }
}

}  // namespace win32
