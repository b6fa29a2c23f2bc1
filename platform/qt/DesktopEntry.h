// SPDX-License-Identifier: MIT
#pragma once
// The freedesktop Desktop Entry that stands in for a shell shortcut, and the
// user's desktop folder as the XDG user directories name it.
#include <QByteArray>
#include <QString>

namespace qtplatform {

// One argument of an Exec key, quoted by the Desktop Entry rules and then
// escaped as a string value, ready to be written after "Exec=".
QString ExecArgument(const QString& argument);

// A value of type string: backslashes, control characters and a leading
// space escaped.
QString StringValue(const QString& value);

struct DesktopEntry {
  QString name;
  QString target;            // the program to start
  QString workingDirectory;  // empty: none
  QString icon;              // an icon name or an absolute path; empty: none
};

QByteArray DesktopEntryText(const DesktopEntry& entry);

// XDG_DESKTOP_DIR from $configHome/user-dirs.dirs, else $home/Desktop. Only a
// regular file of a modest size is read there (never a FIFO or a device).
QString XdgDesktopFolder(const QString& home, const QString& configHome);

}  // namespace qtplatform
