// Starting entries: the hand-off to the service starter, companion programs,
// the program itself, and that nothing can change what is started. Real
// child processes report through marker files; desktop opens are caught by
// a URL handler for "file".

#include "inistore.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "launchtable.h"
#include "windowdriver.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// Qt Test carries column values in QVariant, so addColumn() and QFETCH need both types known to
// the meta-type system.
Q_DECLARE_METATYPE(LaunchTable::Role)
Q_DECLARE_METATYPE(LaunchTable::Method)

namespace {
const QString TabName = QStringLiteral("Tools");
// Long enough for a started process to report, short of the test timeout.
constexpr int StartTimeout = 15000;
// After a positive sign, how long a second, unwanted start gets to show.
constexpr int SettleTime = 300;

using Run = MarkerRuns::Run;
} // namespace

// Stands in for the desktop: records every file URL it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // In the order of the calls, which the companion cases compare; init() empties it, since one
    // recorder serves all cases.
    QList<QUrl> urls;
    // toLocalFile() gives back the decoded path, so the result compares directly with the names of
    // files on disk.
    QStringList paths() const
    {
        QStringList result;
        for (const QUrl &url : urls)
            result << url.toLocalFile();
        return result;
    }

public slots:
    // QDesktopServices finds this method by its name through the meta-object system, so it has to
    // stay a slot named as in init() and take a single QUrl.
    void open(const QUrl &url) { urls << url; }
};

// A case plants its files, builds the window over them, selects an icon and starts it. What
// happened is then read from three places: the marker files of the planted programs, the URLs in
// m_desktop, and the bytes and time stamp of the tab file. Where something must not have started,
// a case that also expects a start waits for that one first, then gives SettleTime.
class TestLaunch : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() override;
    void cleanup() override;

    // Qt Test takes a slot ending in "_data" as the source of rows for the slot of the same name,
    // and runs that slot once per row, with init() and cleanup() around each.
    void launchTable_data();
    void launchTable();
    void servicesAreHandedOff_data();
    void servicesAreHandedOff();
    void emptyServicesLeaveHandoffAlone();
    void servicesThatCannotStartStopTheEntry_data();
    void servicesThatCannotStartStopTheEntry();
    void handoffPutInPlaceOfALink();
    void companionsOpenAndMissingOnesAreDropped_data();
    void companionsOpenAndMissingOnesAreDropped();
    void executableCompanionStartsInItsFolder();
    void shortcutsGoThroughDesktop_data();
    void shortcutsGoThroughDesktop();
    void programStartsExactlyAsNamed_data();
    void programStartsExactlyAsNamed();
    void starteStartsOnlyTheProgram();
    void startedProgramOutlivesLauncher();
    void nothingSelectedStartsNothing();
    void gapInKeysStartsTheEntryShown();
    void doubleClickStartsThatEntry();

private:
    // Copies the marker program to a path under the working directory.
    QString installProgram(const QString &relativePath, int delayMs = 0);
    QString installServiceStarter();
    QList<Run> runs(const QString &program) const;
    QString absolute(const QString &relativePath) const;
    QString expand(const QString &field) const;
    void openLauncher(const QStringList &entries);
    // Backdates the tab file, so that any write shows in its time stamp.
    QDateTime backdateTabFile();

    // Made only after the ini files are written, and destroyed in cleanup() or earlier by the case
    // itself.
    std::unique_ptr<MainWindow> m_window;
    UrlRecorder m_desktop;
    QString m_tabFile;
};

// A QSKIP in initTestCase() skips all test functions of the class, not just this one.
void TestLaunch::initTestCase()
{
#ifdef Q_OS_WIN
    // There the shell runs programs, companions and the service starter, and
    // file names with double quotes cannot exist; these cases are Unix ones.
    QSKIP("Launching is tested where programs start as processes of their own.");
#endif
}

void TestLaunch::init()
{
    LauncherTestCase::init();
    QVERIFY(QFileInfo(QStringLiteral(MARKER_PROGRAM)).isExecutable());
    m_desktop.urls.clear();
    // From here on openUrl() for a "file" URL calls m_desktop.open() directly, in this thread.
    // That is why cases can compare the recorded paths right after a start, without waiting, and
    // why no viewer pops up.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
}

void TestLaunch::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The window goes before the base class clears up, so that no launcher is left working on the
    // fixture's files.
    m_window.reset();
    LauncherTestCase::cleanup();
}

QString TestLaunch::absolute(const QString &relativePath) const
{
    return m_dir->filePath(relativePath);
}

// "@" in a field stands for the working directory.
QString TestLaunch::expand(const QString &field) const
{
    // Works on a copy, as replace() changes the string in place. Every "@" is replaced, so
    // "@/X.txt?@/Y.txt" yields two absolute paths, and no file name in a row may contain an "@" of
    // its own.
    return QString(field).replace(QLatin1Char('@'), m_dir->path());
}

QString TestLaunch::installProgram(const QString &relativePath, int delayMs)
{
    return MarkerRuns::install(absolute(relativePath), delayMs);
}

// Stands in for the service starter where the launcher looks for it.
QString TestLaunch::installServiceStarter()
{
    // Has to lie directly in the working directory under this very name; launchTable() checks that
    // serviceStarterPath() answers with the same path.
    return installProgram(QStringLiteral("Virivuz"));
}

QList<Run> TestLaunch::runs(const QString &program) const
{
    // The marker file is read anew on each call, which lets QTRY_COMPARE poll this until a child
    // process has reported.
    return MarkerRuns::read(program);
}

void TestLaunch::openLauncher(const QStringList &entries)
{
    // Both files have to be there before the window is made, so that it comes up with the entries
    // and a case can select row 0 straight away.
    m_tabFile = m_dir->writeTab(TabName, entries);
    m_dir->writeMainIni({TabName});
    m_window = std::make_unique<MainWindow>();
}

QDateTime TestLaunch::backdateTabFile()
{
    // Three days are far beyond the resolution of any file system's time stamps, so a write made
    // now cannot end up with the same time.
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    QFile file(m_tabFile);
    // Setting the time needs an open file. Append keeps the contents, where WriteOnly alone would
    // truncate them.
    if (file.open(QIODevice::ReadOnly | QIODevice::Append))
        file.setFileTime(past, QFileDevice::FileModificationTime);
    // Returns the time as the file system reports it, not `past`, because it may have been stored
    // with less precision and a later comparison would then fail for no reason.
    return QFileInfo(m_tabFile).lastModified();
}

void TestLaunch::launchTable_data()
{
    using LaunchTable::Method;
    using LaunchTable::Role;
    QTest::addColumn<Role>("role");
    QTest::addColumn<QString>("file");      // relative; made unless it is "missing"
    QTest::addColumn<bool>("executable");
    QTest::addColumn<Method>("method");

    // The expected method depends on role, name and executable bit together, so several rows
    // differ from a neighbour in just one of them.
    QTest::newRow("program") << Role::Program << "bin/app" << true << Method::Process;
    // The role decides here: a program lacking the bit is still a process, while the companion
    // notes.txt, which lacks it too, goes to the desktop.
    QTest::newRow("program not marked executable") << Role::Program << "bin/app.exe" << false << Method::Process;
    QTest::newRow("program that is a shortcut") << Role::Program << "links/App.LNK" << false << Method::Desktop;
    // The bit outranks the suffix: the same kind of name as in the row above, but executable,
    // becomes a process.
    QTest::newRow("shortcut that is a program") << Role::Program << "links/app.lnk" << true << Method::Process;
    QTest::newRow("companion program") << Role::Companion << "tools/helper" << true << Method::Process;
    QTest::newRow("companion document") << Role::Companion << "docs/notes.txt" << false << Method::Desktop;
    // For desktop entries it is the other way round: the suffix wins, with the bit set here and
    // without it in the next row.
    QTest::newRow("companion desktop entry") << Role::Companion << "apps/editor.desktop" << true
                                             << Method::DesktopEntry;
    QTest::newRow("program desktop entry") << Role::Program << "apps/editor.desktop" << false
                                           << Method::DesktopEntry;
    // The `true` changes nothing, as launchTable() sets the bit on regular files only. Folders
    // normally carry an execute permission of their own, and this row demands that it is not taken
    // for a program's.
    QTest::newRow("companion folder") << Role::Companion << "docs" << true << Method::Desktop;
    QTest::newRow("companion missing") << Role::Companion << "missing" << false << Method::Desktop;
    QTest::newRow("service starter") << Role::ServiceStarter << "Virivuz" << true << Method::Process;
}

void TestLaunch::launchTable()
{
    QFETCH(LaunchTable::Role, role);
    QFETCH(QString, file);
    QFETCH(bool, executable);
    QFETCH(LaunchTable::Method, method);
    const QString path = absolute(file);
    // Three kinds of path: "docs" becomes a folder, "missing" is left out, and any other name
    // becomes a file without the executable bit.
    if (file == QLatin1String("docs"))
        QVERIFY(QDir().mkpath(path));
    else if (file != QLatin1String("missing"))
        m_dir->touch(file);
    // isFile() leaves out the folder and the missing path, whose permissions are not to be
    // touched.
    if (executable && QFileInfo(path).isFile())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    QCOMPARE(LaunchTable::methodFor(role, path), method);
    if (role == LaunchTable::Role::ServiceStarter)
        QCOMPARE(LaunchTable::serviceStarterPath(m_dir->path()), path);
}

void TestLaunch::servicesAreHandedOff_data()
{
    QTest::addColumn<QString>("services");
    QTest::addColumn<QByteArray>("handoff");

    // Each name gets a line of its own, the last one included: three names give three '\n'.
    QTest::newRow("three names") << "A?B?C" << QByteArray("A\nB\nC\n");
    QTest::newRow("empty name between") << "A??B" << QByteArray("A\n\nB\n");
    QTest::newRow("only ? separates") << "A;B" << QByteArray("A;B\n");
    // Nothing is trimmed: the blank before "Print" and the one after "B" both reach the file.
    QTest::newRow("blanks kept") << " Print Spooler ?B " << QByteArray(" Print Spooler \nB \n");
}

void TestLaunch::servicesAreHandedOff()
{
    QFETCH(QString, services);
    QFETCH(QByteArray, handoff);
    const QString starter = installServiceStarter();
    const QString program = installProgram(QStringLiteral("app/prog"));
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, services, QString())});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);

    // Read without waiting, so the names have to be on disk by the time startSelected() returns.
    QByteArray written = WorkDirFixture::readFile(m_dir->filePath(QStringLiteral("Virivuz.txt")));
    // Takes out carriage returns, so that the comparison holds for either kind of line ending.
    written.replace('\r', QByteArray());
    QCOMPARE(written, handoff);
    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(runs(starter).size(), 1, StartTimeout);
    // The first report is in; a second start of the service starter would now have this long to
    // add its own line to the marker file.
    QTest::qWait(SettleTime);
    const QList<Run> starts = runs(starter);
    QCOMPARE(starts.size(), 1);
    // The starter runs in the working directory, where the hand-off file lies, and not in the
    // folder of the program being started.
    QCOMPARE(starts.first().cwd, m_dir->path());
    QCOMPARE(starts.first().args, QStringList());
    QVERIFY(m_desktop.urls.isEmpty());
    // The entry itself is left as it was: services are not "companions".
    QCOMPARE(IniStore::entryValues(m_tabFile).value(1 - 1),
             IniStore::joinEntry(QStringLiteral("Prog"), program, services, QString()));
}

void TestLaunch::emptyServicesLeaveHandoffAlone()
{
    const QString starter = installServiceStarter();
    const QString program = installProgram(QStringLiteral("app/prog"));
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, QString(), QString())});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);

    // The program's report proves that the start went through. Only after it do the checks for
    // absent things below mean anything.
    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QTest::qWait(SettleTime);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Virivuz.txt"))));
    QVERIFY(runs(starter).isEmpty());
    QVERIFY(m_desktop.urls.isEmpty());
}

void TestLaunch::servicesThatCannotStartStopTheEntry_data()
{
    // "executable" is the third value, used by the last row, where the starter itself is in order
    // and only the hand-off fails.
    QTest::addColumn<QString>("starter");   // "none", "not executable"
    QTest::addColumn<QString>("handoff");   // what stands at Virivuz.txt first: "none", "folder", "earlier names"
    QTest::addColumn<QString>("told");
    // A null array stands for "no file expected", which the case tells apart by isNull(); in the
    // "folder" row it is not looked at.
    QTest::addColumn<QByteArray>("left");   // Virivuz.txt afterwards, when a file

    QTest::newRow("no service starter: no hand-off written")
        << "none" << "none"
        << "Der Dienststarter Virivuz liegt weder neben Zerivurad noch im Arbeitsordner. Die Dienste A, B und das "
           "Programm werden nicht gestartet."
        << QByteArray();
    QTest::newRow("starter fails to start: its names are taken back")
        << "not executable" << "none" << "Die Dienste konnten nicht gestartet werden: A, B. Das Programm wird nicht "
                                         "gestartet."
        << QByteArray();
    // The names A and B must not replace what was there: after the failed start the file has to
    // hold "earlier\n" again. `told` is only searched for within the box text, so the first
    // sentence is enough here.
    QTest::newRow("starter fails to start: an earlier hand-off stays")
        << "not executable" << "earlier names"
        << "Die Dienste konnten nicht gestartet werden: A, B." << QByteArray("earlier\n");
    // A folder at the place of Virivuz.txt keeps a file of that name from being written, so the
    // failure comes before the starter is tried.
    QTest::newRow("hand-off cannot be written")
        << "executable" << "folder"
        << "Die Dienste konnten nicht an den Dienststarter übergeben werden: A, B. Weder der Dienststarter noch das "
           "Programm werden gestartet."
        << QByteArray();
}

// Services that cannot be handed off or whose starter does not start are
// told, leave no names behind for a later starter, and keep the entry's
// companions and program from starting without them.
void TestLaunch::servicesThatCannotStartStopTheEntry()
{
    QFETCH(QString, starter);
    QFETCH(QString, handoff);
    QFETCH(QString, told);
    QFETCH(QByteArray, left);
    // Set even when no starter is planted, so that the check for its runs further down has a path
    // to look at in every row.
    QString starterPath = absolute(QStringLiteral("Virivuz"));
    if (starter == "executable")
        starterPath = installServiceStarter();
    else if (starter == "not executable")
        m_dir->touch(QStringLiteral("Virivuz"));
    const QString handoffPath = absolute(QStringLiteral("Virivuz.txt"));
    if (handoff == "folder")
        QVERIFY(QDir().mkdir(handoffPath));
    else if (handoff == "earlier names")
        m_dir->touch(QStringLiteral("Virivuz.txt"), "earlier\n");
    const QString program = installProgram(QStringLiteral("app/prog"));
    const QString companion = installProgram(QStringLiteral("tools/companion"));
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, QStringLiteral("A?B"), companion)});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    // The answer is queued before the start, because a modal box would hold startSelected() until
    // someone presses a button.
    m_answerer->pressBox(QMessageBox::Ok);
    WindowDriver::startSelected(*m_window);

    // Nothing left pending means the queued press was used, and exactly one text means that the
    // failure was told once, not once per service.
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts().size(), 1);
    QVERIFY2(m_answerer->boxTexts().first().contains(told), qPrintable(m_answerer->boxTexts().first()));
    // Nothing is expected to start in this case, so there is no report to wait for and a fixed
    // time has to do.
    QTest::qWait(SettleTime);
    QVERIFY(runs(program).isEmpty());
    QVERIFY(runs(companion).isEmpty());
    QVERIFY(runs(starterPath).isEmpty());
    // The folder row is decided first, since its `left` is null as well and would otherwise demand
    // that nothing exists at that path.
    if (handoff == "folder")
        QVERIFY(QFileInfo(handoffPath).isDir());
    else if (left.isNull())
        QVERIFY(!QFileInfo::exists(handoffPath));
    else
        QCOMPARE(WorkDirFixture::readFile(handoffPath), left);
}

// A link where the hand-off belongs is removed, never written through.
void TestLaunch::handoffPutInPlaceOfALink()
{
    const QString starter = installServiceStarter();
    const QString program = installProgram(QStringLiteral("app/prog"));
    const QString victim = m_dir->touch(QStringLiteral("elsewhere/victim.txt"), "keep me\n");
    // The hand-off's name now leads to victim.txt, so simply opening it for writing would
    // overwrite that file.
    QVERIFY(QFile::link(victim, absolute(QStringLiteral("Virivuz.txt"))));
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, QStringLiteral("A"), QString())});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);

    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(runs(starter).size(), 1, StartTimeout);
    // The old contents show that nothing went through the link; the checks after it show that a
    // plain file with the name "A" has taken its place.
    QCOMPARE(WorkDirFixture::readFile(victim), QByteArray("keep me\n"));
    const QFileInfo handoff(absolute(QStringLiteral("Virivuz.txt")));
    QVERIFY(!handoff.isSymLink());
    QCOMPARE(WorkDirFixture::readFile(handoff.filePath()), QByteArray("A\n"));
}

void TestLaunch::companionsOpenAndMissingOnesAreDropped_data()
{
    QTest::addColumn<QStringList>("present");    // files created, relative
    QTest::addColumn<QString>("companions");     // stored field, "@" = working directory
    QTest::addColumn<QStringList>("opened");     // expected desktop opens, relative, in order
    QTest::addColumn<QString>("kept");           // companions field afterwards

    // The missing X.txt goes together with its separator, so "@/X.txt?@/Y.txt" is stored as
    // "@/Y.txt".
    QTest::newRow("only the second exists")
        << QStringList{"Y.txt"} << "@/X.txt?@/Y.txt" << QStringList{"Y.txt"} << "@/Y.txt";
    QTest::newRow("all exist, in order")
        << QStringList{"B dir/b.txt", "a.txt"} << "@/B dir/b.txt?@/a.txt"
        << QStringList{"B dir/b.txt", "a.txt"} << "@/B dir/b.txt?@/a.txt";
    QTest::newRow("none exists")
        << QStringList() << "@/gone.txt?@/also gone.txt" << QStringList() << "";
    QTest::newRow("empty part dropped")
        << QStringList{"a.txt", "b.txt"} << "@/a.txt??@/b.txt"
        << QStringList{"a.txt", "b.txt"} << "@/a.txt?@/b.txt";
    // Opened by its absolute path, but kept in the relative form in which it was stored.
    QTest::newRow("relative to the working directory")
        << QStringList{"docs/readme.txt"} << "docs/readme.txt"
        << QStringList{"docs/readme.txt"} << "docs/readme.txt";
    // If the URL were parsed from the raw path, "#" would begin a fragment and "%41" would be read
    // as "A". The recorded path would then differ from the file's name.
    QTest::newRow("hash and percent in the name")
        << QStringList{"notes #1 %41.txt"} << "@/notes #1 %41.txt"
        << QStringList{"notes #1 %41.txt"} << "@/notes #1 %41.txt";
}

void TestLaunch::companionsOpenAndMissingOnesAreDropped()
{
    QFETCH(QStringList, present);
    QFETCH(QString, companions);
    QFETCH(QStringList, opened);
    QFETCH(QString, kept);

    for (const QString &file : qAsConst(present))
        m_dir->touch(file);
    const QString program = installProgram(QStringLiteral("app/prog"));
    const QString stored = IniStore::joinEntry(QStringLiteral("Prog"), program, QString(), expand(companions));
    openLauncher({stored});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    // Has to come after the window is made, so that nothing written while it came up counts, and
    // before the start being tested.
    const QDateTime before = backdateTabFile();
    const QByteArray bytesBefore = WorkDirFixture::readFile(m_tabFile);

    WindowDriver::startSelected(*m_window);

    QStringList expected;
    for (const QString &file : qAsConst(opened))
        expected << absolute(file);
    // The list comparison covers the order too, and that no other file, such as a missing
    // companion, was opened.
    QCOMPARE(m_desktop.paths(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    const QString expectedValue = IniStore::joinEntry(QStringLiteral("Prog"), program, QString(), expand(kept));
    QCOMPARE(IniStore::entryValues(m_tabFile).value(1 - 1), expectedValue);
    // Where nothing was dropped, equal contents are not enough: the unchanged time stamp shows
    // that the file was not written again with the same bytes.
    if (expectedValue == stored) {
        QCOMPARE(WorkDirFixture::readFile(m_tabFile), bytesBefore);
        QCOMPARE(QFileInfo(m_tabFile).lastModified(), before);
    }
}

// Where the desktop would only show an executable, the launcher runs it; a
// desktop entry, even one marked executable, is launched as the menu would
// launch it, not shown in an editor.
void TestLaunch::executableCompanionStartsInItsFolder()
{
    const QString companion = installProgram(QStringLiteral("tool dir/helper"));
    const QString launched = installProgram(QStringLiteral("tool dir/launched"));
    // The path in Exec stands in quotes because its folder has a blank in its name. %F stands for
    // a list of files; with none given it must vanish, which the check for empty arguments of
    // `launched` relies on.
    const QString desktopEntry = m_dir->touch(QStringLiteral("tool dir/editor.desktop"),
                                              "[Desktop Entry]\nType=Application\nName=Editor\nExec=\""
                                                  + QFile::encodeName(launched) + "\" %F\n");
    QFile::setPermissions(desktopEntry, QFile::permissions(desktopEntry) | QFileDevice::ExeOwner);
    const QString program = installProgram(QStringLiteral("app/prog"));
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, QString(),
                                      companion + QLatin1Char('?') + desktopEntry)});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);

    QTRY_COMPARE_WITH_TIMEOUT(runs(companion).size(), 1, StartTimeout);
    // The companion gets its own folder as working directory, not the launcher's and not that of
    // the entry's program.
    QCOMPARE(runs(companion).first().cwd, absolute(QStringLiteral("tool dir")));
    QCOMPARE(runs(companion).first().args, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(runs(launched).size(), 1, StartTimeout);
    QCOMPARE(runs(launched).first().args, QStringList());
    // Neither companion may have taken the way through the desktop, although both were started.
    QVERIFY(m_desktop.urls.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
}

void TestLaunch::shortcutsGoThroughDesktop_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("lower case") << "links/App.lnk";
    QTest::newRow("upper case") << "links/APP.LNK";
    // These two rows fix how wide the match is: ".lnk" counts in any case and anywhere in the
    // path, not only as the suffix of the file.
    QTest::newRow("mixed case in a folder name") << "old.LnK files/app";
    QTest::newRow("inside the file name") << "links/app.lnk.bak";
}

void TestLaunch::shortcutsGoThroughDesktop()
{
    QFETCH(QString, file);

    const QString path = m_dir->touch(file);
    openLauncher({IniStore::joinEntry(QStringLiteral("Link"), path, QString(), QString())});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);
    // The touched file is not executable. With the bit set it would run as a process, as the
    // launchTable() rows show.
    QCOMPARE(m_desktop.paths(), QStringList{path});
    // Starting the program alone takes the same way, so the recorder, which is not cleared in
    // between, holds the path twice.
    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);
    QCOMPARE(m_desktop.paths(), (QStringList{path, path}));
}

void TestLaunch::programStartsExactlyAsNamed_data()
{
    QTest::addColumn<QString>("file");      // where the program lies, relative
    QTest::addColumn<bool>("storeRelative"); // stored as written in a hand-edited file

    QTest::newRow("plain") << "bin/app" << false;
    QTest::newRow("blanks") << "My Programs/my app" << false;
    // Put into one command line, this name would fall apart at its quotes and turn "-x" into an
    // argument. The case expects no arguments and the full path as the program.
    QTest::newRow("double quotes") << "q\"uote dir/pro\" -x \"g" << false;
    // A shell given this name would run "touch pwned"; the last check of the case looks for that
    // file in the working directory.
    QTest::newRow("shell characters") << "sh $(touch pwned);dir/a&b 'c'" << false;
    QTest::newRow("batch suffix is a program too") << "scripts/run.bat" << false;
    QTest::newRow("relative with a folder") << "sub dir/app" << true;
    // A bare name must be looked up in the working directory; a search along PATH would not find
    // it there.
    QTest::newRow("bare name, no slash") << "app" << true;
}

void TestLaunch::programStartsExactlyAsNamed()
{
    QFETCH(QString, file);
    QFETCH(bool, storeRelative);

    const QString program = installProgram(file);
    // An empty path means that the copy failed. Stopping here keeps that from looking like a
    // launcher that started nothing.
    QVERIFY(!program.isEmpty());
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), storeRelative ? file : program,
                                      QString(), QString())});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);

    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    const Run run = runs(program).first();
    // The folder comes from the absolute path, even for entries stored relative: "sub dir/app"
    // runs in "sub dir", and "app" in the working directory itself.
    QCOMPARE(run.cwd, QFileInfo(program).absolutePath());
    QCOMPARE(run.args, QStringList());
    QVERIFY(m_desktop.urls.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("pwned"))));
}

void TestLaunch::starteStartsOnlyTheProgram()
{
    const QString starter = installServiceStarter();
    m_dir->touch(QStringLiteral("doc.txt"));
    const QString program = installProgram(QStringLiteral("app/prog"));
    // The entry has something for each step a full start would take: services to hand off, a
    // missing companion to drop and an existing one to open. Starting the program alone must skip
    // them all, so the missing companion stays in the stored field too.
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, QStringLiteral("A?B"),
                                      expand(QStringLiteral("@/missing.txt?@/doc.txt")))});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    const QDateTime before = backdateTabFile();
    const QByteArray bytesBefore = WorkDirFixture::readFile(m_tabFile);

    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);

    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QTest::qWait(SettleTime);
    QCOMPARE(runs(program).first().args, QStringList());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Virivuz.txt"))));
    QVERIFY(runs(starter).isEmpty());
    QVERIFY(m_desktop.urls.isEmpty());
    QCOMPARE(WorkDirFixture::readFile(m_tabFile), bytesBefore);
    QCOMPARE(QFileInfo(m_tabFile).lastModified(), before);
}

void TestLaunch::startedProgramOutlivesLauncher()
{
    // It reports only after the launcher is gone.
    const QString program = installProgram(QStringLiteral("slow/app"), 1500);
    openLauncher({IniStore::joinEntry(QStringLiteral("Slow"), program, QString(), QString())});
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));

    WindowDriver::startSelected(*m_window);
    // Destroyed while the program still sleeps its 1500 ms. A child held by a QProcess that goes
    // with the window would be killed here and never report.
    m_window.reset();

    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QCOMPARE(runs(program).first().cwd, absolute(QStringLiteral("slow")));
}

void TestLaunch::nothingSelectedStartsNothing()
{
    const QString starter = installServiceStarter();
    m_dir->touch(QStringLiteral("doc.txt"));
    const QString program = installProgram(QStringLiteral("app/prog"));
    openLauncher({IniStore::joinEntry(QStringLiteral("Prog"), program, QStringLiteral("A"),
                                      expand(QStringLiteral("@/gone.txt?@/doc.txt")))});
    // Guards the premise of the case: a new window comes up without a selection.
    QVERIFY(WindowDriver::currentView(*m_window)->selectionModel()->selectedIndexes().isEmpty());
    const QByteArray bytesBefore = WorkDirFixture::readFile(m_tabFile);

    WindowDriver::startSelected(*m_window);
    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);

    // Once selected, starting the program alone shows the program can start, and was not started before.
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);
    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QTest::qWait(SettleTime);
    // One run in all: had either call without a selection started the program, there would be two
    // or three.
    QCOMPARE(runs(program).size(), 1);
    QVERIFY(runs(starter).isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Virivuz.txt"))));
    QVERIFY(m_desktop.urls.isEmpty());
    QCOMPARE(WorkDirFixture::readFile(m_tabFile), bytesBefore);
}

// A hand-edited file with a gap: the icon in row 1 shows the entry of key
// "03", and that is the entry its start reads; nothing is written.
void TestLaunch::gapInKeysStartsTheEntryShown()
{
    const QString starter = installServiceStarter();
    const QString program = installProgram(QStringLiteral("app/prog"));
    // openLauncher() is bypassed because it takes a plain list of entries, while this case needs
    // keys of its own choosing.
    m_tabFile = IniStore::tabFilePath(TabName);
    {
        // QSettings writes its values out when it is destroyed, so the block has to end before the
        // window reads the file.
        QSettings settings(m_tabFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tab/01"),
                          IniStore::joinEntry(QStringLiteral("Doc"), m_dir->touch(QStringLiteral("doc.txt")),
                                              QString(), QString()));
        settings.setValue(QStringLiteral("Tab/03"),
                          IniStore::joinEntry(QStringLiteral("Prog"), program, QStringLiteral("A"), QString()));
    }
    m_dir->writeMainIni({TabName});
    m_window = std::make_unique<MainWindow>();
    // Counting from the row would give key "02", which does not exist. The start has to go by the
    // key the icon was made from.
    QVERIFY(WindowDriver::selectIcon(*m_window, 1));
    const QByteArray bytesBefore = WorkDirFixture::readFile(m_tabFile);

    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);

    QTRY_COMPARE(runs(program).size(), 1);
    QTest::qWait(SettleTime);
    QCOMPARE(runs(program).size(), 1);
    QVERIFY(runs(starter).isEmpty());
    QVERIFY(m_desktop.urls.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Virivuz.txt"))));
    QCOMPARE(WorkDirFixture::readFile(m_tabFile), bytesBefore);
}

void TestLaunch::doubleClickStartsThatEntry()
{
    // Nine documents before it, so the icon in row 9 stands for key "10".
    QStringList entries;
    // They take the keys "01" to "09". Being documents, they would be opened through the desktop,
    // so a start that hit the wrong row would show up in m_desktop.
    for (int i = 1; i <= 9; ++i) {
        const QString doc = m_dir->touch(QStringLiteral("docs/%1.txt").arg(i));
        entries << IniStore::joinEntry(QStringLiteral("Doc %1").arg(i), doc, QString(), QString());
    }
    const QString program = installProgram(QStringLiteral("app/tenth"));
    entries << IniStore::joinEntry(QStringLiteral("Tenth"), program, QString(), QString());
    openLauncher(entries);
    m_window->show();
    // Without a window on screen the item positions used below could not be relied on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QListView *listView = WindowDriver::currentView(*m_window);
    const QModelIndex index = listView->model()->index(9, 0);
    // The tenth icon may lie outside the visible part. visualRect() answers in viewport
    // coordinates, so it has to be asked after the scrolling.
    listView->scrollTo(index);
    const QPoint centre = listView->visualRect(index).center();
    // A click outside the viewport would hit nothing and only show up as a timeout much later.
    QVERIFY(listView->viewport()->rect().contains(centre));
    // The sequence a real double click delivers: a click, then the double click.
    QTest::mouseClick(listView->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(listView->viewport(), Qt::LeftButton, Qt::NoModifier, centre);

    QTRY_COMPARE_WITH_TIMEOUT(runs(program).size(), 1, StartTimeout);
    QCOMPARE(runs(program).first().cwd, absolute(QStringLiteral("app")));
    QVERIFY(m_desktop.urls.isEmpty());
}

// Creates the QApplication that widgets need, then runs the private slots in the order of their
// declaration.
QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
