// SPDX-License-Identifier: MIT
// What the Linux stand-ins do when the world around them fails or is hostile:
// links planted where the shortcut and the icon are written, folders in the
// way, power tools that are missing, will not run or fail, addresses full of
// shell syntax, and program paths that need every kind of quoting.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/DesktopEntry.h"
#include "platform/qt/FileReplacement.h"
#include "platform/qt/Os.h"
#include "platform/qt/QtText.h"
#include "tests/qt/QtTests.h"
#include "tests/qt/RecordingLauncher.h"

using qtplatform::FromQString;

namespace {

enum class Planted { Nothing, File, LinkToFile, DanglingLink, LinkToFolder };

// What stands at a path, without following a link.
QString KindAt(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("nothing");
  if (S_ISLNK(status.st_mode)) return QStringLiteral("link");
  if (S_ISDIR(status.st_mode)) return QStringLiteral("folder");
  if (S_ISREG(status.st_mode)) return QStringLiteral("file %1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
  return QStringLiteral("other");
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& contents, QFile::Permissions permissions) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(contents);
  file.close();
  QVERIFY(file.setPermissions(permissions));
}

// The arguments of an Exec value, read back by the Desktop Entry rules: the
// string escapes are undone first, then the quoting, then "%%".
QStringList ParseExec(const QString& value) {
  QString unescaped;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == u'\\' && i + 1 < value.size()) {
      const QChar next = value[++i];
      if (next == u's') unescaped += u' ';
      else if (next == u'n') unescaped += u'\n';
      else if (next == u't') unescaped += u'\t';
      else if (next == u'r') unescaped += u'\r';
      else if (next == u'\\') unescaped += u'\\';
      else return {QStringLiteral("<bad string escape>")};
    } else {
      unescaped += value[i];
    }
  }
  QStringList arguments;
  QString argument;
  bool inArgument = false;
  bool quoted = false;
  static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
  for (qsizetype i = 0; i < unescaped.size(); ++i) {
    const QChar c = unescaped[i];
    if (quoted) {
      if (c == u'"') {
        quoted = false;
      } else if (c == u'\\') {
        if (i + 1 >= unescaped.size() || !QStringLiteral("\"`$\\").contains(unescaped[i + 1])) {
          return {QStringLiteral("<bad quoted escape>")};
        }
        argument += unescaped[++i];
      } else if (c == u'%') {
        if (i + 1 >= unescaped.size() || unescaped[i + 1] != u'%') return {QStringLiteral("<field code>")};
        argument += unescaped[++i];
      } else {
        argument += c;
      }
    } else if (c == u' ') {
      if (inArgument) arguments << argument;
      argument.clear();
      inArgument = false;
    } else if (c == u'"') {
      quoted = inArgument = true;
    } else if (c == u'%') {
      if (i + 1 >= unescaped.size() || unescaped[i + 1] != u'%') return {QStringLiteral("<field code>")};
      argument += unescaped[++i];
      inArgument = true;
    } else if (reserved.contains(c)) {
      return {QStringLiteral("<unquoted reserved character>")};
    } else {
      argument += c;
      inArgument = true;
    }
  }
  if (quoted) return {QStringLiteral("<unterminated quote>")};
  if (inArgument) arguments << argument;
  return arguments;
}

class FaultsTest : public QObject {
  Q_OBJECT

 private:
  RecordingLauncher recorder_;
  qtplatform::WindowRegistry windows_;
  qtplatform::QtOs recordingSystem_{recorder_, windows_};
  qtplatform::SystemProcessLauncher launcher_;
  qtplatform::QtOs system_{launcher_, windows_};
  QByteArray savedPath_;

  bool SaveLink(const QString& path, const QString& target) {
    std::unique_ptr<os::ShellLink> link = recordingSystem_.CreateShellLink();
    link->SetPath(FromQString(target));
    link->SetWorkingDirectory(u"/opt/velmora/");
    return link->Save(FromQString(path), false) == os::kSOk;
  }

  // A tool on the test's own PATH that logs its arguments, one a line after
  // their count, then ends with `status`.
  static void AddTool(const QTemporaryDir& bin, const QString& name, int status, QFile::Permissions permissions) {
    const QString log = bin.filePath(name + QStringLiteral(".log"));
    const QString script = QStringLiteral("#!/bin/sh\n{ echo $#; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >'%1'\n"
                                          "exit %2\n")
                               .arg(log)
                               .arg(status);
    WriteFile(bin.filePath(name), script.toUtf8(), permissions);
  }
  static QStringList ToolLog(const QTemporaryDir& bin, const QString& name) {
    const QString log = bin.filePath(name + QStringLiteral(".log"));
    if (!QTest::qWaitFor([&] { return Contents(log).endsWith('\n'); }, 10000)) return {};
    return QString::fromUtf8(Contents(log)).split(u'\n', Qt::SkipEmptyParts);
  }
  std::intptr_t Execute(const QString& file, const std::optional<QString>& parameters) {
    std::optional<os::String> params;
    if (parameters) params = FromQString(*parameters);
    return system_.ShellExecute(os::kNoWindow, os::String(u"open"), FromQString(file), params, std::nullopt,
                                os::kSwShowNormal);
  }

 private slots:
  void init() {
    // What an earlier test left for the event loop reaches its own recorder.
    QCoreApplication::processEvents();
    recorder_ = RecordingLauncher();
    savedPath_ = qgetenv("PATH");
    recordingSystem_.shortcutIcon = [] { return QStringLiteral("velmora"); };
    system_.sessionId = [] { return QStringLiteral("c7"); };
  }
  void cleanup() { qputenv("PATH", savedPath_); }

  void shortcutReplacesWhatStandsAtItsNameAndNeverWritesThroughALink_data() {
    QTest::addColumn<int>("plantedKind");
    QTest::newRow("nothing") << static_cast<int>(Planted::Nothing);
    QTest::newRow("an older entry") << static_cast<int>(Planted::File);
    QTest::newRow("a link to a file") << static_cast<int>(Planted::LinkToFile);
    QTest::newRow("a dangling link") << static_cast<int>(Planted::DanglingLink);
    QTest::newRow("a link to a folder") << static_cast<int>(Planted::LinkToFolder);
  }
  void shortcutReplacesWhatStandsAtItsNameAndNeverWritesThroughALink() {
    QFETCH(int, plantedKind);
    const auto planted = static_cast<Planted>(plantedKind);
    QTemporaryDir desktop;
    QTemporaryDir elsewhere;
    const QString path = desktop.filePath(QStringLiteral("Velmora.desktop"));
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    const QString folder = elsewhere.filePath(QStringLiteral("folder"));
    WriteFile(victim, "precious\n", QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QDir().mkdir(folder));
    switch (planted) {
      case Planted::Nothing: break;
      case Planted::File: WriteFile(path, "old\n", QFile::ReadOwner | QFile::WriteOwner); break;
      case Planted::LinkToFile: QVERIFY(QFile::link(victim, path)); break;
      case Planted::DanglingLink: QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("absent")), path)); break;
      case Planted::LinkToFolder: QVERIFY(QFile::link(folder, path)); break;
    }

    QVERIFY(SaveLink(path, QStringLiteral("/opt/velmora/velmora")));

    QCOMPARE(KindAt(path), QStringLiteral("file 0755"));
    QCOMPARE(Contents(path), QByteArray("[Desktop Entry]\nType=Application\nName=Velmora\nExec=/opt/velmora/velmora\n"
                                        "Path=/opt/velmora/\nIcon=velmora\nTerminal=false\n"));
    QCOMPARE(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Velmora.desktop")});
    // The link's target, if any, is as it was.
    QCOMPARE(KindAt(victim), QStringLiteral("file 0600"));
    QCOMPARE(Contents(victim), QByteArray("precious\n"));
    QCOMPARE(KindAt(elsewhere.filePath(QStringLiteral("absent"))), QStringLiteral("nothing"));
    QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  void shortcutSaveFailsAndLeavesNothingWhereTheFolderIsUnusable_data() {
    QTest::addColumn<QString>("setUp");
    QTest::newRow("Velmora.desktop is a folder") << "entry-folder";
    QTest::newRow("desktop folder missing") << "no-desktop";
    QTest::newRow("a file where the desktop folder should be") << "desktop-file";
    QTest::newRow("desktop folder read-only") << "read-only";
  }
  void shortcutSaveFailsAndLeavesNothingWhereTheFolderIsUnusable() {
    QFETCH(QString, setUp);
    QTemporaryDir base;
    QString desktop = base.filePath(QStringLiteral("Desktop"));
    if (setUp == QStringLiteral("desktop-file")) {
      WriteFile(desktop, "not a folder\n", QFile::ReadOwner | QFile::WriteOwner);
    } else if (setUp != QStringLiteral("no-desktop")) {
      QVERIFY(QDir().mkdir(desktop));
    }
    if (setUp == QStringLiteral("entry-folder")) QVERIFY(QDir(desktop).mkdir(QStringLiteral("Velmora.desktop")));
    if (setUp == QStringLiteral("read-only")) {
      if (::geteuid() == 0) QSKIP("root writes into read-only folders; the fault run covers this as another user");
      QVERIFY(QFile::setPermissions(desktop, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QStringList before = QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QVERIFY(!SaveLink(desktop + QStringLiteral("/Velmora.desktop"), QStringLiteral("/opt/velmora/velmora")));

    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (QFileInfo(desktop).isDir()) {
      const QStringList left = QDir(desktop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      QCOMPARE(left, setUp == QStringLiteral("entry-folder") ? QStringList{"Velmora.desktop"} : QStringList{});
      QFile::setPermissions(desktop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QCoreApplication::processEvents();
    QCOMPARE(recorder_.started.size(), std::size_t{0});  // nothing to mark trusted
  }

  void iconCopyIsReplacedNotWrittenThroughALink_data() {
    QTest::addColumn<int>("plantedKind");
    QTest::newRow("a link to a file") << static_cast<int>(Planted::LinkToFile);
    QTest::newRow("a dangling link") << static_cast<int>(Planted::DanglingLink);
    QTest::newRow("a link to a folder") << static_cast<int>(Planted::LinkToFolder);
  }
  void iconCopyIsReplacedNotWrittenThroughALink() {
    QFETCH(int, plantedKind);
    const auto planted = static_cast<Planted>(plantedKind);
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString path = data.filePath(QStringLiteral("velmora.png"));
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    WriteFile(victim, "precious\n", QFile::ReadOwner | QFile::WriteOwner);
    if (planted == Planted::LinkToFile) QVERIFY(QFile::link(victim, path));
    if (planted == Planted::DanglingLink) QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("absent")), path));
    if (planted == Planted::LinkToFolder) QVERIFY(QFile::link(elsewhere.path(), path));

    QCOMPARE(qtplatform::ReplaceFileContents(path, "\x89PNG", 0644), 0);

    QCOMPARE(KindAt(path), QStringLiteral("file 0644"));
    QCOMPARE(Contents(path), QByteArray("\x89PNG"));
    QCOMPARE(Contents(victim), QByteArray("precious\n"));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("victim")});
    QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("velmora.png")});
  }

  void powerToolsThatAreMissingOrWillNotRunAreReportedAsNotStarted_data() {
    QTest::addColumn<QString>("tool");  // how systemctl is on PATH
    QTest::addColumn<bool>("started");
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("not executable") << "mode 0644" << false;
    QTest::newRow("its interpreter missing") << "bad interpreter" << false;
    QTest::newRow("exits with an error") << "exit 1" << true;
  }
  void powerToolsThatAreMissingOrWillNotRunAreReportedAsNotStarted() {
    QFETCH(QString, tool);
    QFETCH(bool, started);
    QTemporaryDir bin;
    const QString systemctl = QStringLiteral("systemctl");
    if (tool == QStringLiteral("mode 0644")) AddTool(bin, systemctl, 0, QFile::ReadOwner | QFile::WriteOwner);
    if (tool == QStringLiteral("exit 1")) AddTool(bin, systemctl, 1, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (tool == QStringLiteral("bad interpreter")) {
      WriteFile(bin.filePath(systemctl), "#!/nonexistent/interpreter\n", QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.path().toUtf8());

    const std::intptr_t result = Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-s -t 0"));

    // Above 32 only when the tool was started: what it did afterwards is its
    // own business, as on Windows.
    QCOMPARE(result > 32, started);
    if (started) QCOMPARE(ToolLog(bin, systemctl), (QStringList{"1", "poweroff"}));
  }

  void browserOpenerMissingIsReportedAsNotStarted() {
    QTemporaryDir bin;
    qputenv("PATH", bin.path().toUtf8());
    QVERIFY(Execute(QStringLiteral("http://www.velmora.example/?qq=VelmoraKit1.0.20140808"), std::nullopt) <= 32);
  }

  void theWebAddressReachesTheOpenerAsOneArgumentWithNoShell() {
    QTemporaryDir bin;
    AddTool(bin, QStringLiteral("xdg-open"), 0, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toUtf8());
    const QString planted = bin.filePath(QStringLiteral("ran"));
    const QString address = QStringLiteral("http://www.velmora.example/?qq=a b;touch %1 & $(touch %1) `touch %1` |touch %1 'x\"")
                                .arg(planted);

    QVERIFY(Execute(address, std::nullopt) > 32);

    QCOMPARE(ToolLog(bin, QStringLiteral("xdg-open")), (QStringList{"1", address}));
    QVERIFY(!QFile::exists(planted));
  }

  void aProgramPathOfAnyCharactersReadsBackFromTheExecLine_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("plain") << "/usr/bin/velmora";
    QTest::newRow("spaces") << "/opt/my apps/velmora";
    QTest::newRow("everything") << "/tmp/a b\"c'd$HOME%e%%f;g\\h\ni`j`&|<>~*?#()\tk/velmora";
    QTest::newRow("leading space in a folder") << "/ x/velmora";
    QTest::newRow("percent field code look-alike") << "/opt/%f %u/velmora";
    QTest::newRow("trailing backslash folder") << "/opt/x\\/velmora";
  }
  void aProgramPathOfAnyCharactersReadsBackFromTheExecLine() {
    QFETCH(QString, program);
    const QByteArray text = qtplatform::DesktopEntryText({QStringLiteral("Velmora"), program, {}, {}});
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    // A newline in the path must not break the entry into more keys.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Exec="))).size(), qsizetype{1});
    QCOMPARE(lines.size(), qsizetype{6});
    const QString exec = lines.filter(QRegularExpression(QStringLiteral("^Exec="))).first().mid(5);
    QCOMPARE(ParseExec(exec), QStringList{program});
  }
};

}  // namespace

VELMORA_QT_TEST(FaultsTest)
#include "FaultsTest.moc"
