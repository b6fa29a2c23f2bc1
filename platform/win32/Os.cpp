// SPDX-License-Identifier: MIT
#include "platform/win32/WindowsApi.h"

#include "platform/win32/Os.h"

#include <cwctype>
#include <vector>

#include "platform/win32/DesktopShell.h"
#include "platform/win32/Handles.h"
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

// The pointer borrows the optional's buffer, so the optional must outlive the native call. Null
// stands for "not given", which the shell treats differently from an empty string.
const wchar_t* OrNull(const std::optional<std::wstring>& text) { return text ? text->c_str() : nullptr; }

std::optional<std::wstring> WideOrNone(const std::optional<os::String>& text) {
  if (!text) return std::nullopt;
  return Wide(*text);
}

bool EqualsIgnoringCase(const os::String& a, const wchar_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  // Both texts must end together: "shutdown" against "shutdown.exe" stops at i = 8 with b[8] still
  // a dot, so they differ.
  return i == a.size() && b[i] == 0;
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

  os::HResult SetPath(const os::String& file) override { return link_->SetPath(Wide(file).c_str()); }
  os::HResult SetWorkingDirectory(const os::String& directory) override {
    return link_->SetWorkingDirectory(Wide(directory).c_str());
  }
  os::HResult Save(const os::String& linkPath, bool remember) override {
    ComPtr<IPersistFile> file;
    // The interface is obtained before RemoveLinkAt runs, so a failure here leaves whatever stands
    // at the path untouched.
    HRESULT result = link_->QueryInterface(IID_IPersistFile, file.Out());
    if (FAILED(result)) return result;
    const std::wstring path = Wide(linkPath);
    RemoveLinkAt(path);
    return file->Save(path.c_str(), remember ? TRUE : FALSE);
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

// Only the bare name, in any letter case, gets the system directory put in front; a name with a
// path, or any other program, is returned unchanged for the shell to resolve.
os::String ResolveShellFile(const os::String& file) {
  if (!EqualsIgnoringCase(file, L"shutdown.exe")) return file;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    UINT length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) return file;  // no system directory: the shell's search is all there is
    // On success the length excludes the terminator and is below the buffer size. When the buffer
    // is too small it is the size needed, terminator included, so one resize normally suffices.
    if (length < buffer.size()) return FromWide(buffer.data(), length) + u"\\" + file;
    buffer.resize(length);
  }
}

os::String SystemMessage(long resultCode) {
  wchar_t* buffer = nullptr;
  // With the allocate flag Windows stores a buffer of its own in `buffer`, which is why the
  // pointer's address is passed and LocalFree follows. If no text is found, the pointer stays null
  // and LocalFree does nothing.
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(resultCode), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  os::String message;
  if (length != 0 && buffer != nullptr) message = FromWide(buffer, length);
  LocalFree(buffer);
  while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' ')) {
    message.pop_back();
  }
  if (message.empty()) {
    wchar_t code[32];
    // The unsigned cast shows a negative result code as its usual eight digits: -2147467259
    // becomes 0x80004005.
    swprintf(code, 32, L"Error 0x%08lX", static_cast<unsigned long>(resultCode));
    message = FromWide(std::wstring(code));
  }
  return message;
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

bool Win32Os::OpenAsDesktopUser(const os::String& address) { return OpenThroughDesktopShell(Wide(address)); }

bool Win32Os::ShowWindow(os::WindowHandle window, int command) {
  // The result tells whether the window was visible before the call, not whether the call worked.
  return ::ShowWindow(ToHwnd(window), command) != FALSE;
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
  MessageBoxW(ToHwnd(owner), Wide(message).c_str(), Wide(title).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace win32
