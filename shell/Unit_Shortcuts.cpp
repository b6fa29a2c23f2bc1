// SPDX-License-Identifier: MIT
#include "shell/Unit_Shortcuts.h"

#include <memory>

#include "os/System.h"

namespace shell {

namespace {

// Index just past the last character that ends a directory, 0 when none does.
std::size_t FileNameStart(const String& path, const os::PathRules& rules) {
  std::size_t last = path.find_last_of(rules.fileNameDelimiters);
  return last == String::npos ? 0 : last + 1;
}

String DirectoryPart(const String& path, const os::PathRules& rules) {
  return path.substr(0, FileNameStart(path, rules));
}

String NameWithoutExtension(const String& path, const os::PathRules& rules) {
  String name = path.substr(FileNameStart(path, rules));
  std::size_t dot = name.find_last_of(u'.');
  return dot == String::npos ? name : name.substr(0, dot);
}

}  // namespace

bool CreateShortcutFile(const String& FileName, String LinkName, String Folder, std::int32_t FolderId) {
  os::OperatingSystem& system = os::System();
  const os::PathRules rules = system.Paths();

  if (!system.FileExists(FileName)) return false;
  if (LinkName.empty()) LinkName = NameWithoutExtension(FileName, rules);

  std::unique_ptr<os::ShellLink> link = system.CreateShellLink();
  // A link that could not take the program (a path too long for it) would
  // be saved as a shortcut that starts nothing.
  if (os::Failed(link->SetPath(FileName))) return false;
  if (os::Failed(link->SetWorkingDirectory(DirectoryPart(FileName, rules)))) return false;

  if (Folder.empty() && FolderId == kNoSpecialFolder) FolderId = 0;

  String linkPath;
  const String fileName = LinkName + rules.shortcutExtension;
  if (FolderId > kNoSpecialFolder) {
    std::unique_ptr<os::ItemIdList> list = system.SHGetSpecialFolderLocation(os::kNoWindow, FolderId);
    if (!list) return false;
    String folderPath;
    if (!system.SHGetPathFromIDList(*list, folderPath)) return false;
    linkPath = folderPath + rules.delimiter + fileName;
  } else {
    if (!Folder.empty() && Folder.back() == rules.delimiter) Folder.pop_back();
    if (!system.DirectoryExists(Folder)) return false;
    linkPath = Folder + rules.delimiter + fileName;
  }

  return link->Save(linkPath, false) == os::kSOk;
}

}  // namespace shell
