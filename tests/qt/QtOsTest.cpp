// SPDX-License-Identifier: MIT
// The Linux stand-ins of the operating-system calls: what each ShellExecute
// starts, the desktop entry written for a shortcut, the desktop folder, and
// the file queries.
#include <QDir>
#include <QFile>
#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTimer>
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

  std::vector<os::ProgramOutcome> outcomes_;

  // A power action is carried out from the event loop: it has its turn here.
  std::intptr_t Execute(const QString& file, const std::optional<QString>& parameters) {
    std::optional<os::String> params;
    if (parameters) params = FromQString(*parameters);
    const std::intptr_t result =
        system_.ShellExecuteEx(os::kNoWindow, os::String(u"open"), FromQString(file), params, std::nullopt,
                               os::kSwShowNormal, [this](const os::ProgramOutcome& outcome) {
                                 outcomes_.push_back(outcome);
                               });
    QCoreApplication::processEvents();
    return result;
  }
  std::intptr_t Open(const QString& file) {
    return system_.ShellExecute(os::kNoWindow, std::nullopt, FromQString(file), std::nullopt, std::nullopt,
                                os::kSwShowNormal);
  }
  QString Reason() const { return outcomes_.empty() ? QStringLiteral("<none>") : ToQString(outcomes_.back().reason); }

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
    outcomes_.clear();
    system_.sessionId = [] { return QStringLiteral("c7"); };
    // No session manager: these are the tools' own cases (and no test may
    // reach the session bus of whoever runs it).
    system_.sessionBus = [] { return QDBusConnection(QStringLiteral("no bus")); };
    system_.shortcutIcon = [] { return QStringLiteral("velmora"); };
  }

  void shellExecuteRunsTheDesktopsTool_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("command");  // program then arguments; empty: nothing starts
    const QString address = QStringLiteral("http://www.velmora.example/?qq=VelmoraKit1.0.20140808");
    QTest::newRow("shut down") << "shutdown.exe" << "-s -t 0" << QStringList{"/fake/bin/systemctl", "poweroff"};
    QTest::newRow("restart") << "shutdown.exe" << "-r -t 0" << QStringList{"/fake/bin/systemctl", "reboot"};
    QTest::newRow("log off") << "shutdown.exe" << "-l"
                             << QStringList{"/fake/bin/loginctl", "terminate-session", "--", "c7"};
    QTest::newRow("abort") << "shutdown.exe" << "-a" << QStringList{"/fake/bin/shutdown", "-c"};
    QTest::newRow("tool name in capitals") << "SHUTDOWN.EXE" << "-a" << QStringList{"/fake/bin/shutdown", "-c"};
    QTest::newRow("other shutdown arguments") << "shutdown.exe" << "-s" << QStringList{};
    QTest::newRow("web page") << address << "" << QStringList{"/fake/bin/xdg-open", address};
    QTest::newRow("https") << "https://host.example/a b" << ""
                           << QStringList{"/fake/bin/xdg-open", "https://host.example/a b"};
    QTest::newRow("other program") << "notepad.exe" << "" << QStringList{};
    QTest::newRow("other scheme") << "ftp://host.example/" << "" << QStringList{};
  }
  void shellExecuteRunsTheDesktopsTool() {
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QStringList, command);
    const bool power = file.startsWith(QStringLiteral("shutdown"), Qt::CaseInsensitive);
    std::intptr_t result =
        power ? Execute(file, parameters.isEmpty() ? std::nullopt : std::optional<QString>(parameters)) : Open(file);
    if (command.isEmpty()) {
      QCOMPARE(launcher_.started.size(), std::size_t{0});
      QVERIFY(result <= 32);
      QVERIFY(outcomes_.empty());
    } else {
      QCOMPARE(launcher_.started.size(), std::size_t{1});
      QCOMPARE(launcher_.started[0].program, command.first());
      QCOMPARE(launcher_.started[0].arguments, command.mid(1));
      QVERIFY(result > 32);
      // A power tool's end is told once; a page's opener is not waited for.
      QCOMPARE(outcomes_.size(), power ? std::size_t{1} : std::size_t{0});
      if (power) QCOMPARE(outcomes_[0].kind, os::ProgramOutcome::Kind::kDone);
    }
    QVERIFY(launcher_.asked.empty());  // $XDG_SESSION_ID, where set, needs no question
  }

  // How a fallback tool ended becomes the outcome: its first line of
  // standard error is the reason.
  void aFallbackToolsEndIsTheOutcome_data() {
    using Kind = qtplatform::ToolResult::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reason");
    const int done = static_cast<int>(os::ProgramOutcome::Kind::kDone);
    const int failed = static_cast<int>(os::ProgramOutcome::Kind::kFailed);
    QTest::newRow("status 0") << int(Kind::kExited) << 0 << "" << done << "";
    QTest::newRow("refused with a reason")
        << int(Kind::kExited) << 1 << "Call to PowerOff failed: Permission denied" << failed
        << "Call to PowerOff failed: Permission denied";
    QTest::newRow("status 1, silent") << int(Kind::kExited) << 1 << "" << failed << "systemctl 以状态 1 结束。";
    QTest::newRow("not started") << int(Kind::kNotStarted) << 0 << "" << failed << "systemctl 无法启动。";
    QTest::newRow("killed") << int(Kind::kCrashed) << 9 << "" << failed << "systemctl 异常终止。";
    QTest::newRow("no end in time") << int(Kind::kTimedOut) << 0 << ""
                                    << static_cast<int>(os::ProgramOutcome::Kind::kNoAnswer)
                                    << "systemctl 在 90 秒内没有结束。";
  }
  void aFallbackToolsEndIsTheOutcome() {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, line);
    QFETCH(int, outcome);
    QFETCH(QString, reason);
    launcher_.runResult = {static_cast<qtplatform::ToolResult::Kind>(kind), status, line};
    QVERIFY(Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-s -t 0")) > 32);
    QCOMPARE(outcomes_.size(), std::size_t{1});
    QCOMPARE(static_cast<int>(outcomes_[0].kind), outcome);
    QCOMPARE(Reason(), reason);
  }

  // Without $XDG_SESSION_ID, logind is asked for the user's graphical
  // session; an id from either place that does not look like logind's is
  // no session, and nothing is started.
  void logOffEndsOnlyASessionWithAPlainId_data() {
    QTest::addColumn<QString>("variable");    // $XDG_SESSION_ID
    QTest::addColumn<bool>("loginctl");       // found on PATH
    QTest::addColumn<QVariant>("answer");     // show-user's first line; null: it failed
    QTest::addColumn<QString>("terminated");  // the session ended; empty: nothing starts
    QTest::newRow("session found") << "" << true << QVariant(QStringLiteral("c9")) << "c9";
    QTest::newRow("id with a dot and a dash") << "" << true << QVariant(QStringLiteral("_3.x-1")) << "_3.x-1";
    QTest::newRow("no graphical session") << "" << true << QVariant(QStringLiteral("")) << "";
    QTest::newRow("loginctl fails") << "" << true << QVariant() << "";
    QTest::newRow("no loginctl") << "" << false << QVariant() << "";
    QTest::newRow("answer --help") << "" << true << QVariant(QStringLiteral("--help")) << "";
    QTest::newRow("answer -H host") << "" << true << QVariant(QStringLiteral("-H host")) << "";
    QTest::newRow("answer of NUL bytes") << "" << true << QVariant(QString(300, QChar(0))) << "";
    QTest::newRow("variable --all") << "--all" << true << QVariant() << "";
    QTest::newRow("variable -Hevil.example") << "-Hevil.example" << true << QVariant() << "";
    QTest::newRow("variable of three spaces") << "   " << true << QVariant() << "";
    QTest::newRow("variable of two lines") << "c1\nc2" << true << QVariant() << "";
    QTest::newRow("variable of 10 kB") << QString(10000, u'c') << true << QVariant() << "";
    QTest::newRow("variable c2") << "c2" << true << QVariant() << "c2";
  }
  void logOffEndsOnlyASessionWithAPlainId() {
    QFETCH(QString, variable);
    QFETCH(bool, loginctl);
    QFETCH(QVariant, answer);
    QFETCH(QString, terminated);
    system_.sessionId = [variable] { return variable; };
    if (!loginctl) launcher_.tools.remove(QStringLiteral("loginctl"));
    if (!answer.isNull()) launcher_.answer = answer.toString();
    QVERIFY(Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-l")) > 32);
    if (variable.isEmpty() && loginctl) {
      QCOMPARE(launcher_.asked.size(), std::size_t{1});
      QCOMPARE(launcher_.asked[0].program, QStringLiteral("/fake/bin/loginctl"));
      QCOMPARE(launcher_.asked[0].arguments,
               (QStringList{"show-user", QString::number(::getuid()), "-p", "Display", "--value"}));
    } else {
      QVERIFY(launcher_.asked.empty());
    }
    QCOMPARE(outcomes_.size(), std::size_t{1});
    if (terminated.isEmpty()) {
      QCOMPARE(launcher_.started.size(), std::size_t{0});
      QCOMPARE(outcomes_[0].kind, os::ProgramOutcome::Kind::kFailed);
      QCOMPARE(Reason(), QStringLiteral("找不到要注销的登录会话。"));
    } else {
      QCOMPARE(launcher_.started.size(), std::size_t{1});
      QCOMPARE(launcher_.started[0].arguments, (QStringList{"terminate-session", "--", terminated}));
      QCOMPARE(outcomes_[0].kind, os::ProgramOutcome::Kind::kDone);
    }
    // Other actions never ask.
    launcher_.asked.clear();
    Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-s -t 0"));
    QVERIFY(launcher_.asked.empty());
  }

  // The question is asked without waiting: the answer comes from the event
  // loop, and only its first short line of standard output is kept.
  void systemLauncherReadsOneShortLineOfAnAnswer_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QVariant>("answer");  // null: no answer
    QTest::newRow("one line") << "echo c9" << QVariant(QStringLiteral("c9"));
    QTest::newRow("standard error is not read") << "echo c9; yes error | head -c 1000000 >&2"
                                                << QVariant(QStringLiteral("c9"));
    QTest::newRow("fails") << "echo c9; exit 1" << QVariant();
    QTest::newRow("floods its output") << "yes c9" << QVariant();
    QTest::newRow("one endless line") << "head -c 1000000 /dev/zero | tr '\\0' c" << QVariant();
    QTest::newRow("not there") << "" << QVariant();
  }
  void systemLauncherReadsOneShortLineOfAnAnswer() {
    QFETCH(QString, script);
    QFETCH(QVariant, answer);
    qtplatform::SystemProcessLauncher launcher;
    bool answered = false;
    std::optional<QString> got;
    const QString program = script.isEmpty() ? QStringLiteral("/nonexistent/loginctl") : QStringLiteral("/bin/sh");
    launcher.Ask(program, script.isEmpty() ? QStringList{} : QStringList{"-c", script},
                 [&](const std::optional<QString>& line) {
                   answered = true;
                   got = line;
                 });
    QVERIFY(!answered);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QCOMPARE(got.has_value(), !answer.isNull());
    if (got) QCOMPARE(*got, answer.toString());
  }

  // A tool that never answers is given up after a few seconds, while the
  // event loop goes on.
  void systemLauncherGivesUpOnAToolThatHangs() {
    qtplatform::SystemProcessLauncher launcher;
    bool answered = false;
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(100);
    launcher.Ask(QStringLiteral("/bin/sh"), {"-c", "sleep 60"}, [&](const std::optional<QString>& line) {
      answered = true;
      QVERIFY(!line);
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QVERIFY(ticks > 5);
  }

  void powerActionToolsMissingAreReportedAsFailures() {
    launcher_.tools.remove(QStringLiteral("systemctl"));
    QVERIFY(Execute(QStringLiteral("shutdown.exe"), QStringLiteral("-s -t 0")) > 32);
    QCOMPARE(launcher_.started.size(), std::size_t{0});
    QCOMPARE(outcomes_.size(), std::size_t{1});
    QCOMPARE(outcomes_[0].kind, os::ProgramOutcome::Kind::kFailed);
    QCOMPARE(Reason(), QStringLiteral("找不到 systemctl。"));

    launcher_.startSucceeds = false;
    QVERIFY(Open(QStringLiteral("http://www.velmora.example/")) <= 32);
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
    // Marked trusted once the event loop has its turn (the window is not kept
    // waiting for gio), and without waiting for gio; the first save's entry
    // is no longer there by then, so only the second one's is marked.
    QCOMPARE(launcher_.started.size(), std::size_t{0});
    QCoreApplication::processEvents();
    QCOMPARE(launcher_.started.size(), std::size_t{1});
    for (const StartedProcess& gio : launcher_.started) {
      QCOMPARE(gio.program, QStringLiteral("/fake/bin/gio"));
      QCOMPARE(gio.arguments, (QStringList{"set", "--nofollow-symlinks", "--", path, "metadata::trusted", "true"}));
      QVERIFY(gio.quiet);
    }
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

  void homeFromTheUserDatabaseWhenHomeIsUnsetOrNotAbsolute_data() {
    QTest::addColumn<QString>("home");  // "<unset>": no HOME at all
    QTest::newRow("unset") << "<unset>";
    QTest::newRow("empty") << "";
    QTest::newRow("relative") << "relhome";
    QTest::newRow("an option") << "-x";
    QTest::newRow("dot") << ".";
  }
  void homeFromTheUserDatabaseWhenHomeIsUnsetOrNotAbsolute() {
    QFETCH(QString, home);
    const passwd* entry = ::getpwuid(::getuid());
    QVERIFY(entry != nullptr);
    const QString expected = QFile::decodeName(entry->pw_dir);
    if (home == QStringLiteral("<unset>")) {
      qunsetenv("HOME");
    } else {
      qputenv("HOME", home.toUtf8());
    }
    const QString found = qtplatform::UserHome();
    const QString data = qtplatform::UserDataFolder();
    std::unique_ptr<os::ItemIdList> list = system_.SHGetSpecialFolderLocation(os::kNoWindow, os::kCsidlDesktop);
    qputenv("HOME", home_.path().toUtf8());
    QCOMPARE(found, expected);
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
