// SPDX-License-Identifier: MIT
// The Linux stand-ins of the operating-system calls: what each ShellExecute
// starts, the desktop entry written for a shortcut, the desktop folder, and
// the file queries.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/System.h"
#include "shell/Unit_Shortcuts.h"

#include "platform/qt/DesktopEntry.h"
#include "platform/qt/Os.h"
#include "platform/qt/QtText.h"
#include "tests/qt/QtTests.h"
#include "tests/qt/RecordingLauncher.h"

using qtplatform::FromQString;
using qtplatform::ToQString;

namespace {

class QtOsTest : public QObject {
  Q_OBJECT

 private:
  RecordingLauncher launcher_;
  qtplatform::WindowRegistry windows_;
  qtplatform::QtOs system_{launcher_, windows_};
  QTemporaryDir home_;
  QByteArray savedHome_;

  std::intptr_t Execute(const QString& file, const std::optional<QString>& parameters) {
    std::optional<os::String> params;
    if (parameters) params = FromQString(*parameters);
    return system_.ShellExecute(os::kNoWindow, os::String(u"open"), FromQString(file), params, std::nullopt,
                                os::kSwShowNormal);
  }

  QString SaveLink(const QString& path, const QString& target, const QString& directory) {
    std::unique_ptr<os::ShellLink> link = system_.CreateShellLink();
    link->SetPath(FromQString(target));
    link->SetWorkingDirectory(FromQString(directory));
    return link->Save(FromQString(path), false) == os::kSOk ? QStringLiteral("ok") : QStringLiteral("failed");
  }

 private slots:
  void initTestCase() {
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", home_.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
  }
  void cleanupTestCase() { qputenv("HOME", savedHome_); }
  void init() {
    // What an earlier test left for the event loop reaches its own recorder.
    QCoreApplication::processEvents();
    launcher_ = RecordingLauncher();
    system_.sessionId = [] { return QStringLiteral("c7"); };
    system_.shortcutIcon = [] { return QStringLiteral("velmora"); };
  }

  void shellExecuteRunsTheDesktopsTool_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("command");  // program then arguments; empty: nothing starts
    const QString address = QStringLiteral("http://www.velmora.example/?qq=VelmoraKit1.0.20140808");
    QTest::newRow("shut down") << "shutdown.exe" << "-s -t 0" << "c7" << QStringList{"/fake/bin/systemctl", "poweroff"};
    QTest::newRow("restart") << "shutdown.exe" << "-r -t 0" << "c7" << QStringList{"/fake/bin/systemctl", "reboot"};
    QTest::newRow("log off") << "shutdown.exe" << "-l" << "c7"
                             << QStringList{"/fake/bin/loginctl", "terminate-session", "c7"};
    QTest::newRow("abort") << "shutdown.exe" << "-a" << "c7" << QStringList{"/fake/bin/shutdown", "-c"};
    QTest::newRow("tool name in capitals") << "SHUTDOWN.EXE" << "-a" << "c7" << QStringList{"/fake/bin/shutdown", "-c"};
    QTest::newRow("other shutdown arguments") << "shutdown.exe" << "-s" << "c7" << QStringList{};
    QTest::newRow("web page") << address << "" << "c7" << QStringList{"/fake/bin/xdg-open", address};
    QTest::newRow("https") << "https://host.example/a b" << "" << "c7"
                           << QStringList{"/fake/bin/xdg-open", "https://host.example/a b"};
    QTest::newRow("other program") << "notepad.exe" << "" << "c7" << QStringList{};
    QTest::newRow("other scheme") << "ftp://host.example/" << "" << "c7" << QStringList{};
  }
  void shellExecuteRunsTheDesktopsTool() {
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, session);
    QFETCH(QStringList, command);
    system_.sessionId = [session] { return session; };
    std::intptr_t result = Execute(file, parameters.isEmpty() ? std::nullopt : std::optional<QString>(parameters));
    if (command.isEmpty()) {
      QCOMPARE(launcher_.started.size(), std::size_t{0});
      QVERIFY(result <= 32);
    } else {
      QCOMPARE(launcher_.started.size(), std::size_t{1});
      QCOMPARE(launcher_.started[0].program, command.first());
      QCOMPARE(launcher_.started[0].arguments, command.mid(1));
      QVERIFY(result > 32);
    }
    QVERIFY(launcher_.asked.empty());  // $XDG_SESSION_ID, where set, needs no question
  }

  // Without $XDG_SESSION_ID, logind is asked for the user's graphical session.
  void logOffWithoutTheSessionVariableAsksLogind_data() {
    QTest::addColumn<bool>("loginctl");      // found on PATH
    QTest::addColumn<QVariant>("answer");    // show-user's output; null: it failed
    QTest::addColumn<QString>("terminated");  // the session ended; empty: nothing starts
    QTest::newRow("session found") << true << QVariant(QStringLiteral("c9\n")) << "c9";
    QTest::newRow("no graphical session") << true << QVariant(QStringLiteral("\n")) << "";
    QTest::newRow("loginctl fails") << true << QVariant() << "";
    QTest::newRow("two lines") << true << QVariant(QStringLiteral("c9\nc10\n")) << "";
    QTest::newRow("no loginctl") << false << QVariant() << "";
  }
  void logOffWithoutTheSessionVariableAsksLogind() {
    QFETCH(bool, loginctl);
    QFETCH(QVariant, answer);
    QFETCH(QString, terminated);
    system_.sessionId = [] { return QString(); };
    if (!loginctl) launcher_.tools.remove(QStringLiteral("loginctl"));
    if (!answer.isNull()) launcher_.answer = answer.toString();
    const std::intptr_t result = Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-l"));
    if (loginctl) {
      QCOMPARE(launcher_.asked.size(), std::size_t{1});
      QCOMPARE(launcher_.asked[0].program, QStringLiteral("/fake/bin/loginctl"));
      QCOMPARE(launcher_.asked[0].arguments,
               (QStringList{"show-user", QString::number(::getuid()), "-p", "Display", "--value"}));
    }
    if (terminated.isEmpty()) {
      QCOMPARE(launcher_.started.size(), std::size_t{0});
      QVERIFY(result <= 32);
    } else {
      QCOMPARE(launcher_.started.size(), std::size_t{1});
      QCOMPARE(launcher_.started[0].arguments, (QStringList{"terminate-session", terminated}));
      QVERIFY(result > 32);
    }
    // Other actions never ask.
    launcher_.asked.clear();
    Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-s -t 0"));
    QVERIFY(launcher_.asked.empty());
  }

  void systemLauncherReadsAToolsAnswer() {
    qtplatform::SystemProcessLauncher launcher;
    QCOMPARE(launcher.Output(QStringLiteral("/bin/sh"), {"-c", "echo c9"}), std::optional<QString>("c9\n"));
    QCOMPARE(launcher.Output(QStringLiteral("/bin/sh"), {"-c", "echo c9; exit 1"}), std::nullopt);
    QCOMPARE(launcher.Output(QStringLiteral("/nonexistent/loginctl"), {}), std::nullopt);
  }

  void shellExecuteFailsHonestlyWhenTheToolIsMissingOrWillNotStart() {
    launcher_.tools.remove(QStringLiteral("systemctl"));
    QVERIFY(Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-s -t 0")) <= 32);
    QCOMPARE(launcher_.started.size(), std::size_t{0});

    launcher_.startSucceeds = false;
    QVERIFY(Execute(QStringLiteral("http://www.velmora.example/"), std::nullopt) <= 32);
  }

  // The program is not elevated on Linux: the web page is left to
  // ShellExecute's xdg-open, which already runs as the desktop user.
  void theDesktopUsersRouteReportsItselfAbsentAndStartsNothing() {
    QVERIFY(!system_.OpenAsDesktopUser(u"http://www.velmora.example/?qq=VelmoraKit1.0.20140808"));
    QCOMPARE(launcher_.started.size(), std::size_t{0});
  }

  void execArgumentIsQuotedByTheDesktopEntryRules_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "/usr/bin/velmora" << "/usr/bin/velmora";
    QTest::newRow("space") << "/opt/my apps/velmora" << "\"/opt/my apps/velmora\"";
    QTest::newRow("double quote") << "/opt/a\"b/velmora" << "\"/opt/a\\\\\"b/velmora\"";
    QTest::newRow("single quote") << "/opt/it's/velmora" << "\"/opt/it's/velmora\"";
    QTest::newRow("dollar") << "/opt/$HOME/velmora" << "\"/opt/\\\\$HOME/velmora\"";
    QTest::newRow("backtick") << "/opt/a`b/velmora" << "\"/opt/a\\\\`b/velmora\"";
    QTest::newRow("backslash") << "/opt/a\\b/velmora" << "\"/opt/a\\\\\\\\b/velmora\"";
    QTest::newRow("percent") << "/opt/100%/velmora" << "/opt/100%%/velmora";
    QTest::newRow("percent and space") << "/opt/100 %/velmora" << "\"/opt/100 %%/velmora\"";
  }
  void execArgumentIsQuotedByTheDesktopEntryRules() {
    QFETCH(QString, argument);
    QFETCH(QString, written);
    QCOMPARE(qtplatform::ExecArgument(argument), written);
  }

  void shortcutIsAnExecutableDesktopEntryRewrittenOnEverySave() {
    QTemporaryDir desktop;
    const QString path = desktop.filePath(QStringLiteral("Velmora.desktop"));
    QCOMPARE(SaveLink(path, QStringLiteral("/opt/my apps/velmora"), QStringLiteral("/opt/my apps/")), QStringLiteral("ok"));
    QCOMPARE(SaveLink(path, QStringLiteral("/opt/new/velmora"), QStringLiteral("/opt/new/")), QStringLiteral("ok"));

    QCOMPARE(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Velmora.desktop")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QCOMPARE(text, QStringLiteral("[Desktop Entry]\nType=Application\nName=Velmora\nExec=/opt/new/velmora\n"
                                  "Path=/opt/new/\nIcon=velmora\nTerminal=false\n"));
    struct stat status {};
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, 0755u);
    // Marked trusted after each save, once the event loop has its turn (the
    // window is not kept waiting for gio), and without waiting for gio.
    QCOMPARE(launcher_.started.size(), std::size_t{0});
    QCoreApplication::processEvents();
    QCOMPARE(launcher_.started.size(), std::size_t{2});
    QCOMPARE(launcher_.started[0].program, QStringLiteral("/fake/bin/gio"));
    QCOMPARE(launcher_.started[0].arguments, (QStringList{"set", path, "metadata::trusted", "true"}));
    QCOMPARE(launcher_.started[1].program, QStringLiteral("/fake/bin/gio"));
    QCOMPARE(launcher_.started[1].arguments,
             (QStringList{"set", path, "metadata::trusted", "true"}));
  }

  void shortcutIsSavedWithoutGio() {
    QTemporaryDir desktop;
    launcher_.tools.remove(QStringLiteral("gio"));
    QCOMPARE(SaveLink(desktop.filePath(QStringLiteral("Velmora.desktop")), QStringLiteral("/usr/bin/velmora"),
                      QStringLiteral("/usr/bin/")),
             QStringLiteral("ok"));
    QCoreApplication::processEvents();
    QCOMPARE(launcher_.started.size(), std::size_t{0});
  }

  void shortcutSaveFailsWhereItCannotBeWritten() {
    QTemporaryDir desktop;
    QVERIFY(QDir(desktop.path()).mkdir(QStringLiteral("Velmora.desktop")));
    QCOMPARE(SaveLink(desktop.filePath(QStringLiteral("Velmora.desktop")), QStringLiteral("/usr/bin/velmora"), QString()),
             QStringLiteral("failed"));
    QCOMPARE(SaveLink(desktop.filePath(QStringLiteral("missing/Velmora.desktop")), QStringLiteral("/usr/bin/velmora"),
                      QString()),
             QStringLiteral("failed"));
    QCoreApplication::processEvents();
    QCOMPARE(launcher_.started.size(), std::size_t{0});
  }

  void desktopFolderComesFromTheUserDirectories_data() {
    QTest::addColumn<QString>("userDirs");  // empty: no file
    QTest::addColumn<QString>("desktop");   // relative to HOME when it does not start with '/'
    QTest::newRow("no file") << "" << "Desktop";
    QTest::newRow("under home") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n" << "Schreibtisch";
    QTest::newRow("absolute") << "XDG_DESKTOP_DIR=\"/srv/desk top/\"\n" << "/srv/desk top";
    QTest::newRow("other keys only") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n" << "Desktop";
  }
  void desktopFolderComesFromTheUserDirectories() {
    QFETCH(QString, userDirs);
    QFETCH(QString, desktop);
    QDir(home_.path()).mkpath(QStringLiteral(".config"));
    QFile file(home_.filePath(QStringLiteral(".config/user-dirs.dirs")));
    file.remove();
    if (!userDirs.isEmpty()) {
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(userDirs.toUtf8());
      file.close();
    }
    std::unique_ptr<os::ItemIdList> list = system_.SHGetSpecialFolderLocation(os::kNoWindow, os::kCsidlDesktop);
    QVERIFY(list != nullptr);
    os::String path;
    QVERIFY(system_.SHGetPathFromIDList(*list, path));
    QCOMPARE(ToQString(path), desktop.startsWith(u'/') ? desktop : home_.filePath(desktop));
    file.remove();
  }

  // The Windows shell's 260-unit limit is not a Linux one: a long desktop
  // folder still gets its entry.
  void longDesktopFolderGetsItsEntry() {
    QTemporaryDir base;
    QString home = base.path() + u'/' + QString(120, u'h') + u'/' + QString(120, u'o');
    const QString desktop = home + QStringLiteral("/Desktop");
    QVERIFY(QDir().mkpath(desktop));
    QVERIFY(desktop.size() > 260);
    qputenv("HOME", home.toUtf8());
    QFile program(base.filePath(QStringLiteral("velmora")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    {
      os::ScopedSystem scoped(system_);
      QVERIFY(shell::CreateShortcutFile(FromQString(program.fileName()), u"", u"", shell::kNoSpecialFolder));
    }
    qputenv("HOME", home_.path().toUtf8());
    QVERIFY(QFileInfo(desktop + QStringLiteral("/velmora.desktop")).isFile());
    QVERIFY(system_.SHGetSpecialFolderLocation(os::kNoWindow, 5) == nullptr);
  }

  void homeFromTheUserDatabaseWhenHomeIsUnset() {
    const passwd* entry = ::getpwuid(::getuid());
    QVERIFY(entry != nullptr);
    const QString expected = QFile::decodeName(entry->pw_dir);
    qunsetenv("HOME");
    const QString home = qtplatform::UserHome();
    const QString data = qtplatform::UserDataFolder();
    std::unique_ptr<os::ItemIdList> list = system_.SHGetSpecialFolderLocation(os::kNoWindow, os::kCsidlDesktop);
    qputenv("HOME", home_.path().toUtf8());
    QCOMPARE(home, expected);
    QCOMPARE(data, expected + QStringLiteral("/.local/share"));
    // Only asked, never written: this is the real home of whoever runs the test.
    os::String path;
    QVERIFY(list != nullptr && system_.SHGetPathFromIDList(*list, path));
    QVERIFY2(ToQString(path).startsWith(expected + u'/'), qPrintable(ToQString(path)));
    QCOMPARE(qtplatform::UserHome(), home_.path());
  }

  void fileQueriesFollowSymbolicLinks() {
    QTemporaryDir dir;
    QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("folder");
    QFile::link(dir.filePath("file"), dir.filePath("to-file"));
    QFile::link(dir.filePath("folder"), dir.filePath("to-folder"));
    QFile::link(dir.filePath("gone"), dir.filePath("dangling"));
    auto file = [&](const char* name) { return system_.FileExists(FromQString(dir.filePath(name))); };
    auto folder = [&](const char* name) { return system_.DirectoryExists(FromQString(dir.filePath(name))); };
    QVERIFY(file("to-file") && !folder("to-file"));
    QVERIFY(folder("to-folder") && !file("to-folder"));
    QVERIFY(!file("dangling") && !folder("dangling"));
    QVERIFY(!system_.DirectoryExists(u""));
  }

  void programFileNameIsTheRunningProgram() {
    QCOMPARE(ToQString(system_.ProgramFileName()), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    QCOMPARE(system_.Paths().shortcutExtension, os::String(u".desktop"));
  }
};

}  // namespace

VELMORA_QT_TEST(QtOsTest)
#include "QtOsTest.moc"
