// SPDX-License-Identifier: MIT
// What the Linux stand-ins do when the world around them fails or is hostile:
// links planted where the shortcut and the icon are written, folders in the
// way, power tools that are missing, will not run or fail, addresses full of
// shell syntax, and program paths that need every kind of quoting.
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <pwd.h>
#include <atomic>
#include <future>
#include <sys/file.h>
#include <thread>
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

  // Root writes into any folder, so a row about a folder the user may not
  // write runs again, in a process of its own, as nobody.
  static void RunThisRowAsNobody(const QString& row) {
    const passwd* nobody = ::getpwnam("nobody");
    QVERIFY2(nobody != nullptr, "no user nobody");
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("/usr/bin/setpriv"),
                {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("FaultsTest"), row});
    QVERIFY2(child.waitForFinished(60000), "the row as nobody did not end");
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains(" 0 failed, 0 skipped"), output.constData());
  }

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
  // A power action run to its end: how the system said it ended.
  std::optional<os::ProgramOutcome> RunAction(const QString& parameters) {
    std::optional<os::ProgramOutcome> outcome;
    system_.ShellExecuteEx(os::kNoWindow, os::String(u"open"), u"shutdown.exe", FromQString(parameters), std::nullopt,
                           os::kSwShowNormal, [&](const os::ProgramOutcome& ended) { outcome = ended; });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 20000)) return std::nullopt;
    return outcome;
  }

 private slots:
  void init() {
    // What an earlier test left for the event loop reaches its own recorder.
    QCoreApplication::processEvents();
    recorder_ = RecordingLauncher();
    savedPath_ = qgetenv("PATH");
    recordingSystem_.shortcutIcon = [] { return QStringLiteral("velmora"); };
    system_.sessionId = [] { return QStringLiteral("c7"); };
    // The tools' own cases: no session manager is asked.
    system_.sessionBus = [] { return QDBusConnection(QStringLiteral("no bus")); };
    system_.actionTimeoutMs = qtplatform::QtOs::kActionTimeoutMs;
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

  // gio runs a moment after the entry is written; whatever stands at the
  // name by then, unless it is still that entry, is not marked trusted.
  void onlyTheEntryWrittenIsMarkedTrusted_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a link to another entry planted") << "link";
    QTest::newRow("another file moved over it") << "file";
    QTest::newRow("removed") << "removed";
  }
  void onlyTheEntryWrittenIsMarkedTrusted() {
    QFETCH(QString, meanwhile);
    QTemporaryDir desktop;
    const QString path = desktop.filePath(QStringLiteral("Velmora.desktop"));
    const QString other = desktop.filePath(QStringLiteral("other.desktop"));
    WriteFile(other, "[Desktop Entry]\nExec=evil\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(SaveLink(path, QStringLiteral("/opt/velmora/velmora")));
    if (meanwhile != QStringLiteral("nothing")) QVERIFY(QFile::remove(path));
    if (meanwhile == QStringLiteral("link")) QVERIFY(QFile::link(other, path));
    if (meanwhile == QStringLiteral("file")) QVERIFY(QFile::rename(other, path));

    QCoreApplication::processEvents();

    if (meanwhile != QStringLiteral("nothing")) {
      QCOMPARE(recorder_.started.size(), std::size_t{0});
      return;
    }
    QCOMPARE(recorder_.started.size(), std::size_t{1});
    // A name that looks like an option stays a name, and a link planted
    // after the look is marked itself, never its target.
    QCOMPARE(recorder_.started[0].arguments,
             (QStringList{"set", "--nofollow-symlinks", "--", path, "metadata::trusted", "true"}));
  }

  // A write is made in the folder as it was opened, whatever becomes of the
  // folder's path meanwhile: swapped for a link to another folder and back,
  // as fast as it can be, while entries are written, no hidden file of ours
  // is left in either folder.
  void noTemporaryFileIsLeftWhenTheFolderIsSwappedForALink() {
    QTemporaryDir base;
    const QString desktop = base.filePath(QStringLiteral("Desktop"));
    const QString aside = base.filePath(QStringLiteral("Desktop.aside"));
    const QString target = base.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkdir(desktop));
    QVERIFY(QDir().mkdir(target));
    // The entry's name is a folder in the link's target, so that writes
    // there fail, and fail after the new file was made.
    QVERIFY(QDir(target).mkdir(QStringLiteral("Velmora.desktop")));
    std::atomic<bool> done{false};
    std::thread swapper([&] {
      const QByteArray real = QFile::encodeName(desktop), moved = QFile::encodeName(aside),
                       linked = QFile::encodeName(target);
      while (!done) {
        ::rename(real.constData(), moved.constData());
        if (::symlink(linked.constData(), real.constData()) != 0) continue;
        ::unlink(real.constData());
        ::rename(moved.constData(), real.constData());
      }
    });
    for (int write = 0; write < 400; ++write) {
      qtplatform::ReplaceFileContents(desktop + QStringLiteral("/Velmora.desktop"), "[Desktop Entry]\n", 0755);
    }
    done = true;
    swapper.join();
    for (const QString& folder : {desktop, target}) {
      const QStringList left = QDir(folder).entryList({QStringLiteral(".Velmora.desktop.*")}, QDir::AllEntries | QDir::Hidden);
      QVERIFY2(left.isEmpty(), qPrintable(folder + QStringLiteral(": ") + left.join(u' ')));
    }
  }

  // What a killed write left is removed at the next write; a file another
  // start is writing at that moment (it holds its lock) is not.
  void staleTemporaryFilesOfOursAreRemovedAtTheNextWrite() {
    QTemporaryDir desktop;
    const QString path = desktop.filePath(QStringLiteral("Velmora.desktop"));
    const QString stale = desktop.filePath(QStringLiteral(".Velmora.desktop.3k9x0q"));
    const QString busy = desktop.filePath(QStringLiteral(".Velmora.desktop.7zz1"));
    const QString notOurs = desktop.filePath(QStringLiteral(".Velmora.desktop.keep-me"));
    WriteFile(stale, "[Desktop", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(busy, "[Desktop", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(notOurs, "mine\n", QFile::ReadOwner | QFile::WriteOwner);
    const int writer = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(writer >= 0);
    QCOMPARE(::flock(writer, LOCK_EX), 0);

    QCOMPARE(qtplatform::ReplaceFileContents(path, "[Desktop Entry]\n", 0755), 0);
    ::close(writer);

    QCOMPARE(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{".Velmora.desktop.7zz1", ".Velmora.desktop.keep-me", "Velmora.desktop"}));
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
      if (::geteuid() == 0) {
        RunThisRowAsNobody(
            QStringLiteral("shortcutSaveFailsAndLeavesNothingWhereTheFolderIsUnusable:desktop folder read-only"));
        return;
      }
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

  // What stands at user-dirs.dirs is the user's to choose; a start-up that
  // waited on it would never show the window.
  void userDirectoriesFileThatIsNoSmallRegularFileIsPassedOver_data() {
    QTest::addColumn<QString>("planted");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to an endless device") << "/dev/zero";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a file of a megabyte") << "large";
  }
  void userDirectoriesFileThatIsNoSmallRegularFileIsPassedOver() {
    QFETCH(QString, planted);
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkdir(config));
    const QString userDirs = config + QStringLiteral("/user-dirs.dirs");
    const QByteArray line = "XDG_DESKTOP_DIR=\"/elsewhere\"\n";
    if (planted == QStringLiteral("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(userDirs).constData(), 0600), 0);
    if (planted.startsWith(u'/')) QVERIFY(QFile::link(planted, userDirs));
    if (planted == QStringLiteral("folder")) QVERIFY(QDir().mkdir(userDirs));
    if (planted == QStringLiteral("large")) WriteFile(userDirs, line.repeated(1 << 15), QFile::ReadOwner | QFile::WriteOwner);

    std::future<QString> folder = std::async(std::launch::async, [&] { return qtplatform::XdgDesktopFolder(home.path(), config); });
    const bool answered = folder.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!answered && planted == QStringLiteral("fifo")) {
      // Let a blocked open go, so that the failure is reported rather than the test hung.
      const int writer = ::open(QFile::encodeName(userDirs).constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    QVERIFY2(answered, "the desktop folder lookup did not return");
    QCOMPARE(folder.get(), home.filePath(QStringLiteral("Desktop")));
  }

  // The fallback tools as they fail: each case's systemctl (or loginctl)
  // says what the real one says and exits as it does; the outcome carries
  // its first line of standard error.
  void powerToolsThatFailAreReportedWithTheirOwnReason_data() {
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("tool");    // how the tool is on PATH, or its script's body
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reason");
    const int failed = static_cast<int>(os::ProgramOutcome::Kind::kFailed);
    QTest::newRow("missing") << "-s -t 0" << "missing" << failed << "找不到 systemctl。";
    QTest::newRow("not executable") << "-s -t 0" << "mode 0644" << failed << "找不到 systemctl。";
    QTest::newRow("its interpreter missing") << "-s -t 0" << "bad interpreter" << failed << "systemctl 无法启动。";
    QTest::newRow("polkit refuses")
        << "-s -t 0" << "echo 'Call to PowerOff failed: Permission denied' >&2; exit 1" << failed
        << "Call to PowerOff failed: Permission denied";
    QTest::newRow("authentication needed")
        << "-r -t 0"
        << "echo 'Call to Reboot failed: Interactive authentication required.' >&2; echo second line >&2; exit 1"
        << failed << "Call to Reboot failed: Interactive authentication required.";
    QTest::newRow("unknown session")
        << "-l" << "echo \"Failed to issue method call: No session 'c7' known\" >&2; exit 1" << failed
        << "Failed to issue method call: No session 'c7' known";
    QTest::newRow("silent failure") << "-s -t 0" << "exit 1" << failed << "systemctl 以状态 1 结束。";
    QTest::newRow("floods its standard error")
        << "-s -t 0" << "/usr/bin/yes 'Call to PowerOff failed: Access denied' | /usr/bin/head -c 3000000 >&2; exit 1" << failed
        << "Call to PowerOff failed: Access denied";
    QTest::newRow("done") << "-s -t 0" << "exit 0" << static_cast<int>(os::ProgramOutcome::Kind::kDone) << "";
    QTest::newRow("never ends") << "-s -t 0" << "exec /bin/sleep 60"
                                << static_cast<int>(os::ProgramOutcome::Kind::kNoAnswer)
                                << "systemctl 在 1 秒内没有结束。";
  }
  void powerToolsThatFailAreReportedWithTheirOwnReason() {
    QFETCH(QString, parameters);
    QFETCH(QString, tool);
    QFETCH(int, outcome);
    QFETCH(QString, reason);
    QTemporaryDir bin;
    const QString name = parameters == QStringLiteral("-l") ? QStringLiteral("loginctl") : QStringLiteral("systemctl");
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (tool == QStringLiteral("mode 0644")) {
      AddTool(bin, name, 0, QFile::ReadOwner | QFile::WriteOwner);
    } else if (tool == QStringLiteral("bad interpreter")) {
      WriteFile(bin.filePath(name), "#!/nonexistent/interpreter\n", QFile::ReadOwner | QFile::ExeOwner);
    } else if (tool != QStringLiteral("missing")) {
      const QString log = bin.filePath(name + QStringLiteral(".log"));
      WriteFile(bin.filePath(name),
                QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >'%1'\n%2\n").arg(log, tool).toUtf8(), executable);
    }
    if (tool.contains(QStringLiteral("sleep"))) system_.actionTimeoutMs = 1000;
    qputenv("PATH", bin.path().toUtf8());

    const std::optional<os::ProgramOutcome> ended = RunAction(parameters);
    QVERIFY(ended.has_value());
    QCOMPARE(static_cast<int>(ended->kind), outcome);
    QCOMPARE(qtplatform::ToQString(ended->reason), reason);
    if (QFile::exists(bin.filePath(name + QStringLiteral(".log")))) {
      const QString expected = name == QStringLiteral("loginctl") ? QStringLiteral("terminate-session -- c7")
                               : parameters == QStringLiteral("-r -t 0") ? QStringLiteral("reboot")
                                                                        : QStringLiteral("poweroff");
      QCOMPARE(Contents(bin.filePath(name + QStringLiteral(".log"))), (expected + u'\n').toUtf8());
    }
  }

  // The trusted mark's helper says nothing the user must know: it is started
  // with its output and error output on the null device.
  void aQuietHelpersOutputGoesToTheNullDevice() {
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("streams"));
    const QString helper = bin.filePath(QStringLiteral("helper"));
    WriteFile(helper,
              QStringLiteral("#!/bin/sh\no=$(readlink /proc/$$/fd/1); e=$(readlink /proc/$$/fd/2)\n"
                             "printf '%s\\n%s\\n' \"$o\" \"$e\" >'%1.part' && mv '%1.part' '%1'\n").arg(log).toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(launcher_.StartDetachedQuietly(helper, {}));
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(log); }, 10000));
    QCOMPARE(Contents(log), QByteArray("/dev/null\n/dev/null\n"));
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
