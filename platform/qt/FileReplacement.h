// SPDX-License-Identifier: MIT
#pragma once
// Writing a file whole into a folder the user controls (the desktop, the
// data folder). A new file of a unique name is made in the same folder,
// opened exclusively and never through a link, filled, given its mode, and
// renamed over the name. Whatever stood at the name (a file, or a symbolic
// link planted there, dangling or not) is replaced, never written through:
// the target of a link is not touched. A folder at the name is refused.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace qtplatform {

// 0 when the file is in place; otherwise the errno of the step that failed,
// and nothing is left behind.
int ReplaceFileContents(const QString& path, const QByteArray& contents, mode_t mode);

}  // namespace qtplatform
