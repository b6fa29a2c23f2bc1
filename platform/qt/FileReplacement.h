// SPDX-License-Identifier: MIT
#pragma once
// Writing a file whole into a folder the user controls (the desktop, the
// data folder). A new file of a unique name is made in the same folder,
// opened exclusively and never through a link, filled, given its mode, and
// renamed over the name. Whatever stood at the name (a file, or a symbolic
// link planted there, dangling or not) is replaced, never written through:
// the target of a link is not touched. A folder at the name is refused.
// Every step acts in the folder as it was opened first, so the new file is
// removed again on every failure even where the folder's path is swapped for
// a link meanwhile; hidden files of ours that a killed write left there are
// removed at the next write.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace qtplatform {

// Which file a name stands for: a later look at the name tells whether it is
// still the one that was written.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// 0 when the file is in place; otherwise the errno of the step that failed,
// and nothing is left behind. `written`, when given, receives the identity
// of the file now at the name.
int ReplaceFileContents(const QString& path, const QByteArray& contents, mode_t mode, FileIdentity* written = nullptr);

// Whether what stands at the path, not followed if it is a link, is that
// very regular file.
bool IsFileAt(const QString& path, const FileIdentity& identity);

}  // namespace qtplatform
