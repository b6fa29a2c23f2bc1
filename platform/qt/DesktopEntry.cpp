// SPDX-License-Identifier: MIT
#include "platform/qt/DesktopEntry.h"

#include <QFile>
#include <QRegularExpression>

namespace qtplatform {

namespace {

// Builds the text of an application launcher entry and finds the desktop folder. DesktopEntryText
// assembles the lines: the Exec value passes through quoting, percent doubling and string escaping
// in ExecArgument, while the other variable values get string escaping alone. XdgDesktopFolder
// stands apart, reading user-dirs.dirs and falling back to a fixed folder below home.
bool NeedsQuotes(const QString& argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument has to be written as a pair of quotes, or it would vanish from the command
  // line.
  if (argument.isEmpty()) return true;
  for (QChar c : argument) {
    if (reserved.contains(c)) return true;
  }
  return false;
}

}  // namespace

QString StringValue(const QString& value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\t') {
      out += QStringLiteral("\\t");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u' ' && i == 0) {
      // Readers skip blanks after the equals sign, so only a leading space would be lost; later
      // ones stay plain.
      out += QStringLiteral("\\s");
    } else {
      out += c;
    }
  }
  return out;
}

QString ExecArgument(const QString& argument) {
  QString quoted;
  if (NeedsQuotes(argument)) {
    quoted = QStringLiteral("\"");
    for (QChar c : argument) {
      // The argument a$b becomes "a\$b" here and "a\\$b" once StringValue doubles the backslash; a
      // single backslash ends up as four.
      if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
      quoted += c;
    }
    quoted += u'"';
  } else {
    quoted = argument;
  }
  // A literal percent sign would start a field code.
  quoted.replace(u'%', QStringLiteral("%%"));
  // Readers undo the string escapes before they apply the quoting rules.
  return StringValue(quoted);
}

QByteArray DesktopEntryText(const DesktopEntry& entry) {
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
  text += QStringLiteral("Name=") + StringValue(entry.name) + u'\n';
  text += QStringLiteral("Exec=") + ExecArgument(entry.target) + u'\n';
  if (!entry.workingDirectory.isEmpty()) text += QStringLiteral("Path=") + StringValue(entry.workingDirectory) + u'\n';
  if (!entry.icon.isEmpty()) text += QStringLiteral("Icon=") + StringValue(entry.icon) + u'\n';
  text += QStringLiteral("Terminal=false\n");
  return text.toUtf8();
}

QString XdgDesktopFolder(const QString& home, const QString& configHome) {
  // An empty or relative configHome is ignored in favour of the default below home.
  const QString base = configHome.startsWith(u'/') ? configHome : home + QStringLiteral("/.config");
  QFile file(base + QStringLiteral("/user-dirs.dirs"));
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_DESKTOP_DIR\\s*=\\s*\"(.*)\"\\s*$"));
    QString found;
    while (!file.atEnd()) {
      QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readLine()).trimmed());
      if (!match.hasMatch()) continue;
      // The file is written in shell syntax: a backslash escapes the next character.
      QString value;
      const QString raw = match.captured(1);
      for (qsizetype i = 0; i < raw.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (raw[i] == u'\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
      }
      if (value == QStringLiteral("$HOME") || value.startsWith(QStringLiteral("$HOME/"))) {
        // Dropping the five characters of $HOME keeps the slash: with home /home/u, $HOME/Bureau
        // gives /home/u/Bureau. A later usable line overrides an earlier one.
        found = home + value.mid(5);
      } else if (value.startsWith(u'/')) {
        found = value;
      }
    }
    while (found.size() > 1 && found.endsWith(u'/')) found.chop(1);
    if (!found.isEmpty()) return found;
  }
  return home + QStringLiteral("/Desktop");
}

}  // namespace qtplatform
