// Linux programs started for real: desktop entries through GIO (their Exec
// line without field codes, their Path, a terminal for Terminal=true) and
// executable files such as scripts. Every started program is a copy of the
// marker program, or a script, that reports where and how it ran.

#include "inistore.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "hangwatchdog.h"
#include "launchtable.h"
#include "oddentries.h"
#include "scopedenvironment.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using MarkerRuns::Run;

namespace {
// Long enough for a started process to report, short of the test timeout.
constexpr int StartTimeout = 15000;
// After a positive sign, or for a start that must not happen, how long an
// unwanted run gets to show.
constexpr int SettleTime = 500;
} // namespace

class TestLinuxLaunch : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void desktopEntryRunsItsCommand_data();
    void desktopEntryRunsItsCommand();
    void terminalEntryNeedsATerminal();
    void entryGioCannotLaunchIsRefused_data();
    void entryGioCannotLaunchIsRefused();
    void manyEntriesJudgedAsGioJudges_data();
    void manyEntriesJudgedAsGioJudges();
    void entryThatIsNoFileIsNotOpened();
    void entriesOfLinuxProgramsStart();
    void serviceStarterBesideTheLauncher();

private:
    QString writeEntry(const QString &relativePath, const QByteArray &content);
    // A folder of programs to serve as the whole search path.
    QString searchPath(const QStringList &scripts);

    std::unique_ptr<ScopedEnvironment> m_env;
    std::unique_ptr<MainWindow> m_window;
    QString m_program;
};

void TestLinuxLaunch::init()
{
    LauncherTestCase::init();
    m_env = std::make_unique<ScopedEnvironment>();
    // The home folder is where an entry without Path runs.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("home"))));
    m_env->set("HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
    m_program = MarkerRuns::install(m_dir->filePath(QStringLiteral("bin dir/marker")));
    QVERIFY(!m_program.isEmpty());
}

void TestLinuxLaunch::cleanup()
{
    m_window.reset();
    m_env.reset();
    LauncherTestCase::cleanup();
}

QString TestLinuxLaunch::writeEntry(const QString &relativePath, const QByteArray &content)
{
    return m_dir->touch(relativePath, content);
}

QString TestLinuxLaunch::searchPath(const QStringList &scripts)
{
    const QString folder = m_dir->filePath(QStringLiteral("search path"));
    QDir().mkpath(folder);
    for (const QString &script : scripts) {
        const int colon = script.indexOf(QLatin1Char(':'));
        const QString file = m_dir->touch(QStringLiteral("search path/") + script.left(colon),
                                          script.mid(colon + 1).toUtf8());
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
    }
    return folder;
}

void TestLinuxLaunch::desktopEntryRunsItsCommand_data()
{
    QTest::addColumn<QString>("arguments");   // the Exec line after the program, as written in the file
    QTest::addColumn<QString>("path");        // the Path key, relative to the working directory; none if empty
    QTest::addColumn<QStringList>("expected"); // "@entry" stands for the entry's own path
    QTest::addColumn<QString>("cwd");         // relative to the working directory

    QTest::newRow("file codes dropped, %% kept as %")
        << "%f %F %u %U --keep 50%%" << "work dir" << QStringList{"--keep", "50%"} << "work dir";
    QTest::newRow("deprecated codes dropped")
        << "%d %D %n %N %v %m -x" << "work dir" << QStringList{"-x"} << "work dir";
    QTest::newRow("icon, name and location codes")
        << "%i %c %k" << "work dir" << QStringList{"--icon", "marker-icon", "Marker", "@entry"} << "work dir";
    QTest::newRow("quoted arguments, two levels of escapes")
        << "\"two words\" \"a\\\\$b\" plain" << "work dir" << QStringList{"two words", "a$b", "plain"}
        << "work dir";
    QTest::newRow("no Path: the home folder") << "--x" << "" << QStringList{"--x"} << "home";
}

void TestLinuxLaunch::desktopEntryRunsItsCommand()
{
    QFETCH(QString, arguments);
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QFETCH(QString, cwd);

    QByteArray content = "[Desktop Entry]\nType=Application\nName=Marker\nIcon=marker-icon\nExec=\""
        + QFile::encodeName(m_program) + "\" " + arguments.toUtf8() + "\n";
    if (!path.isEmpty()) {
        QVERIFY(QDir().mkpath(m_dir->filePath(path)));
        content += "Path=" + QFile::encodeName(m_dir->filePath(path)) + "\n";
    }
    const QString entry = writeEntry(QStringLiteral("apps/marker.desktop"), content);
    QCOMPARE(DesktopEntryLauncher::refusal(entry), QString());

    QVERIFY(DesktopEntryLauncher::launch(entry));

    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(m_program).size(), 1, StartTimeout);
    QTest::qWait(SettleTime);
    const QList<Run> runs = MarkerRuns::read(m_program);
    QCOMPARE(runs.size(), 1);
    expected.replaceInStrings(QStringLiteral("@entry"), entry);
    QCOMPARE(runs.first().args, expected);
    QCOMPARE(runs.first().cwd, m_dir->filePath(cwd));
}

// GIO needs a terminal program for Terminal=true; without one the start
// fails at once and nothing runs, with one the command runs inside it.
void TestLinuxLaunch::terminalEntryNeedsATerminal()
{
    const QString entry = writeEntry(QStringLiteral("apps/console.desktop"),
                                     "[Desktop Entry]\nType=Application\nName=Console\nTerminal=true\nExec=\""
                                         + QFile::encodeName(m_program) + "\" %U --in-terminal\n");

    m_env->set("PATH", QFile::encodeName(searchPath({})));
    QVERIFY(!DesktopEntryLauncher::launch(entry));
    QTest::qWait(SettleTime);
    QVERIFY(MarkerRuns::read(m_program).isEmpty());

    // A stand-in terminal that runs what follows its -e, and says it did.
    const QString terminalLog = m_dir->filePath(QStringLiteral("terminal.log"));
    const QString terminal = QStringLiteral("xterm:#!/bin/sh\necho \"$@\" > '%1'\n[ \"$1\" = -e ] && shift\n"
                                            "exec \"$@\"\n")
                                 .arg(terminalLog);
    m_env->set("PATH", QFile::encodeName(searchPath({terminal})));
    QVERIFY(DesktopEntryLauncher::launch(entry));
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(m_program).size(), 1, StartTimeout);
    QCOMPARE(MarkerRuns::read(m_program).first().args, QStringList{"--in-terminal"});
    QVERIFY(WorkDirFixture::readFile(terminalLog).startsWith("-e "));
}

void TestLinuxLaunch::entryGioCannotLaunchIsRefused_data()
{
    QTest::addColumn<QByteArray>("keys"); // after Type and Name; "@program" is the marker

    QTest::newRow("program not installed") << QByteArray("Exec=/nonexistent/zerivurad-test-program\n");
    QTest::newRow("program not on the search path") << QByteArray("Exec=zerivurad-test-program --x\n");
    QTest::newRow("TryExec not installed") << QByteArray("Exec=\"@program\"\nTryExec=zerivurad-test-program\n");
    QTest::newRow("unbalanced quote") << QByteArray("Exec=\"@program --x\n");
}

void TestLinuxLaunch::entryGioCannotLaunchIsRefused()
{
    QFETCH(QByteArray, keys);

    keys.replace("@program", QFile::encodeName(m_program));
    const QString entry = writeEntry(QStringLiteral("apps/broken.desktop"),
                                     "[Desktop Entry]\nType=Application\nName=Broken\n" + keys);
    QCOMPARE(DesktopEntryLauncher::refusal(entry),
             QStringLiteral("Der Desktop-Eintrag \u201Ebroken.desktop\u201C kann nicht gestartet werden: sein "
                            "Programm ist nicht installiert oder seine Exec-Zeile ist fehlerhaft."));
    QVERIFY(!DesktopEntryLauncher::launch(entry));
    QTest::qWait(SettleTime);
    QVERIFY(MarkerRuns::read(m_program).isEmpty());
}

// Listing the system's programs judges many entries with PATH's folders
// listed once; it must take and refuse exactly what GIO does.
void TestLinuxLaunch::manyEntriesJudgedAsGioJudges_data()
{
    QTest::addColumn<QByteArray>("keys"); // after Name; "@program" is the marker, "@dir" its folder

    QTest::newRow("on the search path") << QByteArray("Type=Application\nExec=marker --x %U\n");
    QTest::newRow("absolute path") << QByteArray("Type=Application\nExec=\"@program\" --x\n");
    QTest::newRow("quoted name with field code") << QByteArray("Type=Application\nExec=\"marker\" %f\n");
    QTest::newRow("TryExec found") << QByteArray("Type=Application\nExec=marker\nTryExec=marker\n");
    QTest::newRow("TryExec missing") << QByteArray("Type=Application\nExec=marker\nTryExec=nothere\n");
    QTest::newRow("not installed") << QByteArray("Type=Application\nExec=zerivurad-test-program\n");
    QTest::newRow("missing absolute") << QByteArray("Type=Application\nExec=/nonexistent/zerivurad-x\n");
    QTest::newRow("a folder on the path") << QByteArray("Type=Application\nExec=sub\n");
    QTest::newRow("not executable") << QByteArray("Type=Application\nExec=plain\n");
    QTest::newRow("relative with a slash") << QByteArray("Type=Application\nExec=./marker\n");
    QTest::newRow("unbalanced quote") << QByteArray("Type=Application\nExec=\"marker --x\n");
    QTest::newRow("blank Exec") << QByteArray("Type=Application\nExec=  \n");
    QTest::newRow("no Exec, TryExec found") << QByteArray("Type=Application\nTryExec=marker\n");
    QTest::newRow("a link") << QByteArray("Type=Link\nURL=https://example.org\n");
}

void TestLinuxLaunch::manyEntriesJudgedAsGioJudges()
{
    QFETCH(QByteArray, keys);

    const QString folder = QFileInfo(m_program).absolutePath();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    m_dir->touch(QStringLiteral("bin dir/plain"), "#!/bin/sh\n");
    m_env->set("PATH", QFile::encodeName(folder) + ":/nonexistent-folder::" + qgetenv("PATH"));
    keys.replace("@program", QFile::encodeName(m_program));
    const QString path = writeEntry(QStringLiteral("apps/judged.desktop"), "[Desktop Entry]\nName=J\n" + keys);

    const QString byGio = DesktopEntryLauncher::refusal(path);
    DesktopEntryLauncher::Judge judge;
    // Twice: the second time from the folders already listed.
    for (int round = 0; round < 2; ++round)
        QCOMPARE(judge.refusal(path, DesktopEntry::read(path)), byGio);
}

// A pipe named like an entry (one end waiting, as a hostile tab file could
// arrange) would hold the window for ever if GIO opened it.
void TestLinuxLaunch::entryThatIsNoFileIsNotOpened()
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("apps"))));
    const QString pipe = m_dir->filePath(QStringLiteral("apps/pipe.desktop"));
    QVERIFY(OddEntries::makeNamedPipe(pipe));
    const QString folder = m_dir->filePath(QStringLiteral("apps/folder.desktop"));
    QVERIFY(QDir().mkpath(folder));

    HangWatchdog watchdog(10, {pipe});
    for (const QString &entry : {pipe, folder}) {
        QVERIFY(!DesktopEntryLauncher::refusal(entry).isEmpty());
        QVERIFY(!DesktopEntryLauncher::launch(entry));
    }
    QVERIFY2(!watchdog.fired(), "the pipe was opened");
}

// A tab of Linux programs, started as a user starts them: a desktop entry
// through GIO with a script as its companion, and a script on its own.
void TestLinuxLaunch::entriesOfLinuxProgramsStart()
{
    // Reports where it ran and how many arguments it got.
    const QString script = m_dir->touch(QStringLiteral("scripts dir/report.sh"),
                                        "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" >> \"$0.ran\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("work dir"))));
    const QString entry = writeEntry(QStringLiteral("apps/marker.desktop"),
                                     "[Desktop Entry]\nType=Application\nName=Marker\nExec=\""
                                         + QFile::encodeName(m_program) + "\" %U --from-entry\nPath="
                                         + QFile::encodeName(m_dir->filePath(QStringLiteral("work dir"))) + "\n");
    m_dir->writeTab(QStringLiteral("Linux"),
                    {IniStore::joinEntry(QStringLiteral("Marker"), entry, QString(), script),
                     IniStore::joinEntry(QStringLiteral("Report"), script, QString(), QString())});
    m_dir->writeMainIni({QStringLiteral("Linux")});
    m_window = std::make_unique<MainWindow>();

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(m_program).size(), 1, StartTimeout);
    QCOMPARE(MarkerRuns::read(m_program).first().args, QStringList{"--from-entry"});
    QCOMPARE(MarkerRuns::read(m_program).first().cwd, m_dir->filePath(QStringLiteral("work dir")));
    const QByteArray companionRun = m_dir->filePath(QStringLiteral("scripts dir")).toUtf8() + "\n0\n";
    QTRY_COMPARE_WITH_TIMEOUT(WorkDirFixture::readFile(script + QStringLiteral(".ran")), companionRun,
                              StartTimeout);

    QVERIFY(WindowDriver::selectIcon(*m_window, 1));
    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);
    QTRY_COMPARE_WITH_TIMEOUT(WorkDirFixture::readFile(script + QStringLiteral(".ran")),
                              companionRun + companionRun, StartTimeout);
    QTest::qWait(SettleTime);
    QCOMPARE(MarkerRuns::read(m_program).size(), 1);
}

// An installed launcher keeps the service starter beside it, not among the
// tab files: the one beside the program comes first, the working directory's
// second, and without either there is none. Started from anywhere it still
// works in the working directory.
void TestLinuxLaunch::serviceStarterBesideTheLauncher()
{
    QCOMPARE(LaunchTable::serviceStarterPath(m_dir->path()), QString());
    const QString local = MarkerRuns::install(m_dir->filePath(QStringLiteral("Virivuz")));
    QCOMPARE(LaunchTable::serviceStarterPath(m_dir->path()), local);
    // This test program has a folder of its own, so the stand-in beside it
    // takes the place of no real starter.
    const QString beside = MarkerRuns::install(QCoreApplication::applicationDirPath() + QStringLiteral("/Virivuz"));
    const auto removeBeside = qScopeGuard([&beside] { QFile::remove(beside); });
    QCOMPARE(LaunchTable::serviceStarterPath(m_dir->path()), beside);

    const QString elsewhere = MarkerRuns::install(m_dir->filePath(QStringLiteral("usr/bin/Virivuz")));
    QVERIFY(LaunchTable::start(LaunchTable::Role::ServiceStarter, elsewhere, QDir::currentPath()));
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(elsewhere).size(), 1, StartTimeout);
    QCOMPARE(MarkerRuns::read(elsewhere).first().cwd, m_dir->path());
    QCOMPARE(MarkerRuns::read(elsewhere).first().args, QStringList());
}

QTEST_MAIN(TestLinuxLaunch)
#include "tst_linuxlaunch.moc"
