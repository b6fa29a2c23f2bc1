// SPDX-License-Identifier: MIT
#pragma once
// Writes a shell shortcut to a file, into a special folder or a directory.
#include <cstdint>

#include "text/Utf.h"

namespace shell {

using text::String;

inline constexpr std::int32_t kNoSpecialFolder = -1;

// FileName: the file the shortcut points to; it must exist.
// LinkName: the shortcut's name without extension; empty takes the file's name
//   without its extension.
// Folder: the directory to write into, used only when FolderId is below 0.
// FolderId: a special folder (0 is the desktop); -1 with an empty Folder also
//   means the desktop.
// True only when the shortcut file was saved. Throws os::OsError when the
// shell link object cannot be created.
bool CreateShortcutFile(const String& FileName, String LinkName, String Folder, std::int32_t FolderId);

}  // namespace shell
