// SPDX-License-Identifier: MIT
#include "platform/headless/HeadlessOs.h"

namespace headless {

namespace {

// Answers operating system calls from sets and maps in memory. A call the program makes goes
// through Record first, then meets its failure switch if it has one, and only then reads or
// changes the stored state, so a call that fails or throws is still in the log. A shortcut is
// built up in a link object, which logs through the system that created it and hands its fields to
// SaveShortcut at the end. The link keeps a reference to that system, which must outlive it.
class HeadlessItemIdList : public os::ItemIdList {
 public:
  explicit HeadlessItemIdList(int folder) : folderId(folder) {}
  // Only the number is kept. The path is looked up when SHGetPathFromIDList runs, so a special
  // folder changed or removed in between affects the result.
  int folderId;
};

class HeadlessShellLink : public os::ShellLink {
 public:
  explicit HeadlessShellLink(HeadlessOs& system) : system_(system) {}

  os::HResult SetPath(const String& file) override {
    system_.Record({"IShellLinkW.SetPath", {{"file", Quoted(file)}}});
    shortcut_.target = file;
    return system_.setPathResult;
  }
  os::HResult SetWorkingDirectory(const String& directory) override {
    system_.Record({"IShellLinkW.SetWorkingDirectory", {{"directory", Quoted(directory)}}});
    shortcut_.workingDirectory = directory;
    return system_.setWorkingDirectoryResult;
  }
  os::HResult Save(const String& linkPath, bool remember) override {
    system_.Record({"IPersistFile.Save", {{"file", Quoted(linkPath)}, {"remember", remember ? "true" : "false"}}});
    return system_.SaveShortcut(linkPath, shortcut_);
  }

 private:
  HeadlessOs& system_;
  SavedShortcut shortcut_;
};

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

std::string Quoted(const String& value) {
  std::string out = "\"";
  for (char c : text::ToUtf8(value)) {
    // Escaping keeps a quote inside the text from looking like its end: C:\a prints as "C:\\a".
    // Working on single bytes is fine, because UTF-8 never uses these two values inside a longer
    // character.
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// An absent value prints as null without quotes, which keeps it apart from the text "null" and
// from empty text, printed as two quotes.
std::string Quoted(const std::optional<String>& value) { return value ? Quoted(*value) : "null"; }

std::string RecordedCall::Line() const {
  std::string line = "os " + function;
  for (const Argument& argument : arguments) line += " " + argument.name + "=" + argument.value;
  return line;
}

// The first argument of that name wins. A recorded empty text comes back as two quote characters,
// so it differs from the empty result for a missing name.
std::string RecordedCall::Get(const std::string& name) const {
  for (const Argument& argument : arguments) {
    if (argument.name == name) return argument.value;
  }
  return {};
}

HeadlessOs::HeadlessOs()
    : rules_{u'\\', u"\\:", u".lnk"}, programFileName_(u"C:\\Program Files\\Velmora\\Velmora.exe") {
  files_.insert(programFileName_);
  directories_.insert(u"C:\\Users\\user\\Desktop");
  // The desktop needs both entries: this map yields its path, while the directory set is what lets
  // SaveShortcut accept a file there. SetSpecialFolder fills only the map.
  specialFolders_[os::kCsidlDesktop] = u"C:\\Users\\user\\Desktop";
}

std::vector<RecordedCall> HeadlessOs::CallsTo(const std::string& function) const {
  std::vector<RecordedCall> matching;
  for (const RecordedCall& call : calls_) {
    if (call.function == function) matching.push_back(call);
  }
  return matching;
}

void HeadlessOs::Record(RecordedCall call) {
  calls_.push_back(std::move(call));
  // The call is stored before the listener runs, so the listener also finds it in Calls(). It must
  // not keep the reference, which points into a vector whose elements move as it grows.
  if (listener) listener(calls_.back());
}

void HeadlessOs::NameWindow(WindowHandle window, const std::string& name) { windowNames_[window] = name; }

std::string HeadlessOs::WindowName(WindowHandle window) const {
  if (window == os::kNoWindow) return "null";
  auto it = windowNames_.find(window);
  // A window that was never named prints as its decimal handle, so 0x100 becomes 256.
  return it != windowNames_.end() ? it->second : Number(static_cast<long long>(window));
}

bool HeadlessOs::IsWindowShown(WindowHandle window) const {
  // Looking up with find keeps this query from creating an entry; an unknown window counts as
  // hidden.
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.shown;
}

std::int32_t HeadlessOs::ExStyle(WindowHandle window) const {
  auto it = windows_.find(window);
  return it != windows_.end() ? it->second.exStyle : 0;
}

void HeadlessOs::RaiseIfAsked(const std::string& call) const {
  // The key is the recorded name, such as ShellExecuteW with its W. The entry stays in place, so
  // the call throws each time until a test removes it.
  auto it = raises.find(call);
  if (it != raises.end()) throw os::OsError(it->second);
}

void HeadlessOs::RecordShellExecute(const char* call, WindowHandle owner, const std::optional<String>& verb,
                                    const String& file, const std::optional<String>& parameters,
                                    const std::optional<String>& directory, int showCommand) {
  Record({call,
          {{"owner", WindowName(owner)},
           {"verb", Quoted(verb)},
           {"file", Quoted(file)},
           {"parameters", Quoted(parameters)},
           {"directory", Quoted(directory)},
           {"show", Number(showCommand)}}});
}

std::intptr_t HeadlessOs::ShellExecute(WindowHandle owner, const std::optional<String>& verb, const String& file,
                                       const std::optional<String>& parameters,
                                       const std::optional<String>& directory, int showCommand) {
  RecordShellExecute("ShellExecuteW", owner, verb, file, parameters, directory, showCommand);
  RaiseIfAsked("ShellExecuteW");
  return shellExecuteResult;
}

std::intptr_t HeadlessOs::ShellExecuteEx(WindowHandle owner, const std::optional<String>& verb, const String& file,
                                         const std::optional<String>& parameters,
                                         const std::optional<String>& directory, int showCommand,
                                         os::ProgramFinished finished) {
  RecordShellExecute("ShellExecuteExW", owner, verb, file, parameters, directory, showCommand);
  RaiseIfAsked("ShellExecuteExW");
  if (shellExecuteResult > 32) running.push_back(std::move(finished));
  return shellExecuteResult;
}

void HeadlessOs::FinishPrograms(const os::ProgramOutcome& outcome) {
  std::vector<os::ProgramFinished> ended;
  ended.swap(running);
  for (const os::ProgramFinished& finished : ended) finished(outcome);
}

bool HeadlessOs::OpenAsDesktopUser(const String& address) {
  Record({"OpenAsDesktopUser", {{"address", Quoted(address)}}});
  RaiseIfAsked("OpenAsDesktopUser");
  return desktopShellAvailable;
}

bool HeadlessOs::ShowWindow(WindowHandle window, int command) {
  Record({"ShowWindow", {{"window", WindowName(window)}, {"command", Number(command)}}});
  RaiseIfAsked("ShowWindow");
  // A window seen for the first time gets an entry here and starts as hidden. The old state must
  // be read before it is overwritten, since the result tells whether the window was shown before
  // this call.
  WindowState& state = windows_[window];
  bool wasShown = state.shown;
  // Any command other than kSwHide counts as showing the window.
  state.shown = command != os::kSwHide;
  return wasShown;
}

std::int32_t HeadlessOs::GetWindowLong(WindowHandle window, int index) {
  Record({"GetWindowLongW", {{"window", WindowName(window)}, {"index", Number(index)}}});
  return index == os::kGwlExStyle ? windows_[window].exStyle : 0;
}

std::int32_t HeadlessOs::SetWindowLong(WindowHandle window, int index, std::int32_t value) {
  Record({"SetWindowLongW", {{"window", WindowName(window)}, {"index", Number(index)}, {"value", Number(value)}}});
  // Only the extended style is kept. A write to another index is recorded but stored nowhere, and
  // GetWindowLong reads 0 for it.
  if (index != os::kGwlExStyle) return 0;
  std::int32_t previous = windows_[window].exStyle;
  windows_[window].exStyle = value;
  return previous;
}

std::unique_ptr<os::ItemIdList> HeadlessOs::SHGetSpecialFolderLocation(WindowHandle owner, int folderId) {
  Record({"SHGetSpecialFolderLocation", {{"owner", WindowName(owner)}, {"folder", Number(folderId)}}});
  // An unknown folder is reported as a null list rather than an exception, so callers have to test
  // the pointer.
  if (specialFolders_.count(folderId) == 0) return nullptr;
  return std::make_unique<HeadlessItemIdList>(folderId);
}

bool HeadlessOs::SHGetPathFromIDList(const os::ItemIdList& list, String& path) {
  // The cast is unchecked: the list must be one that SHGetSpecialFolderLocation returned here.
  const auto& item = static_cast<const HeadlessItemIdList&>(list);
  Record({"SHGetPathFromIDListW", {{"folder", Number(item.folderId)}}});
  auto it = specialFolders_.find(item.folderId);
  // The extra 1 is room for the terminating null, so kMaxPath - 1 characters is the longest path
  // that fits. On failure the caller's path is left untouched.
  if (it == specialFolders_.end() || it->second.size() + 1 > os::kMaxPath) return false;
  path = it->second;
  return true;
}

std::unique_ptr<os::ShellLink> HeadlessOs::CreateShellLink() {
  Record({"CoCreateInstance", {{"class", Quoted(String(os::kClsidShellLink))}}});
  if (!shellLinkUnavailable.empty()) {
    throw os::OsError(shellLinkUnavailable + u", ClassID: " + os::kClsidShellLink);
  }
  return std::make_unique<HeadlessShellLink>(*this);
}

bool HeadlessOs::FileExists(const String& path) {
  Record({"FileExists", {{"path", Quoted(path)}}});
  return files_.count(path) != 0;
}

bool HeadlessOs::DirectoryExists(const String& path) {
  Record({"DirectoryExists", {{"path", Quoted(path)}}});
  return directories_.count(path) != 0;
}

String HeadlessOs::ProgramFileName() {
  Record({"GetModuleFileNameW", {}});
  return programFileName_;
}

void HeadlessOs::ShowErrorBox(WindowHandle owner, const String& title, const String& message) {
  Record({"MessageBoxW", {{"owner", WindowName(owner)}, {"title", Quoted(title)}, {"text", Quoted(message)}}});
}

os::HResult HeadlessOs::SaveShortcut(const String& path, const SavedShortcut& shortcut) {
  std::size_t end = path.find_last_of(rules_.delimiter);
  String folder = end == String::npos ? String() : path.substr(0, end);
  if (directories_.count(folder) == 0) return static_cast<os::HResult>(0x80070003u);  // path not found
  // The folder is tested first, so a missing one is reported even when saveResult is set. Either
  // failure leaves the shortcuts and files as they were.
  if (saveResult != os::kSOk) return saveResult;
  shortcuts_[path] = shortcut;
  // Listing the link as a file lets FileExists find it afterwards. Saving to the same path again
  // replaces the shortcut.
  files_.insert(path);
  return os::kSOk;
}

}  // namespace headless
