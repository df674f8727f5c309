// Entries that move with their stick, in the window: relative paths count
// from the working directory wherever the current folder is (start, icon,
// pruning, companions); a program dropped from the launcher's own removable
// drive is stored relative; an absolute path whose drive has gone is found
// on the launcher's drive, shown with the drive in its tooltip, started
// from there, and its stored value is left as it was. Real child processes
// report through marker files.

#include "entryflow.h"
#include "entrypaths.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "programitem.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "dragsender.h"
#include "teststick.h"

namespace {
const QString TabName = QStringLiteral("Stick");
constexpr int StartTimeout = 15000;
// After a positive sign, how long a second, unwanted start gets to show.
constexpr int SettleTime = 300;

QStandardItem *tile(const MainWindow &window, int row)
{
    const auto *model = qobject_cast<QStandardItemModel *>(WindowDriver::currentView(window)->model());
    return model ? model->item(row) : nullptr;
}

QString tooltip(const MainWindow &window, int row)
{
    const QStandardItem *item = tile(window, row);
    return item ? item->toolTip() : QStringLiteral("<no tile>");
}
} // namespace

class TestEntryPaths : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void relativePathsCountFromTheWorkingDirectory();
#ifdef Q_OS_LINUX
    void stickMountedTwice();
#endif
#ifdef Q_OS_WIN
    void stickUnderAnotherLetter();
#endif

private:
    // Makes `folder` the working directory the launcher starts in, with one
    // tab holding `entries`; the window is made there. main.ini names the
    // tab's file in `storedFolder` (the folder's old place), else in `folder`.
    void openLauncherIn(const QString &folder, const QStringList &entries, const QString &storedFolder = QString());
    // The tab shows its file wherever main.ini's Path says it was: a program
    // dropped now lands in the file shown, and the start wrote no main.ini.
    void dropLandsInTheFileShown(const QString &program, const QByteArray &mainIni);

    std::unique_ptr<MainWindow> m_window;
    QString m_tabFile;
};

void TestEntryPaths::init()
{
    LauncherTestCase::init();
    QVERIFY(QFileInfo(QStringLiteral(MARKER_PROGRAM)).isExecutable());
}

void TestEntryPaths::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

void TestEntryPaths::openLauncherIn(const QString &folder, const QStringList &entries, const QString &storedFolder)
{
    QVERIFY(QDir::setCurrent(folder));
    IniStore::setWorkingDirectory(folder);
    m_tabFile = m_dir->writeTab(TabName, entries);
    m_dir->writeMainIni({TabName});
    if (!storedFolder.isEmpty()) {
        QSettings mainIni(IniStore::mainIniPath(), QSettings::IniFormat);
        mainIni.setValue(QStringLiteral("Path/") + TabName, storedFolder + QStringLiteral("/") + TabName + ".ini");
    }
    m_window = std::make_unique<MainWindow>();
}

void TestEntryPaths::dropLandsInTheFileShown(const QString &program, const QByteArray &mainIni)
{
    const QStringList before = IniStore::entryValues(m_tabFile);
    WindowDriver::entryFlow(*m_window)->addDropped(program);
    QCOMPARE(IniStore::entryValues(m_tabFile).size(), before.size() + 1);
    QCOMPARE(WindowDriver::currentNames(*m_window).size(), before.size() + 1);
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), mainIni);
}

// The current folder holds programs of the same relative paths: none of
// them may be started, taken for the entries' programs, or keep an entry
// from being pruned.
void TestEntryPaths::relativePathsCountFromTheWorkingDirectory()
{
    const QString home = m_dir->path();
    const QString program = MarkerRuns::install(home + QStringLiteral("/progs/p"));
    const QString companion = MarkerRuns::install(home + QStringLiteral("/tools/c"));
    const QString relativeProgram = QDir(home).relativeFilePath(program);
    const QString relativeCompanion = QDir(home).relativeFilePath(companion);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QStringList decoys;
    for (const QString &path : {relativeProgram, relativeCompanion, QStringLiteral("progs/gone"),
                                QStringLiteral("only/there")})
        decoys << MarkerRuns::install(elsewhere.filePath(path));
    const QString gone = QDir(elsewhere.path()).relativeFilePath(decoys.at(2));
    const QString away = QDir(elsewhere.path()).relativeFilePath(decoys.at(3));
    const QStringList entries{
        IniStore::joinEntry(QStringLiteral("Rel"), relativeProgram, QString(), relativeCompanion),
        IniStore::joinEntry(QStringLiteral("Weg"), gone, QString(), QString()),
        IniStore::joinEntry(QStringLiteral("Fern"), away, QString(), QString()),
    };
    m_tabFile = m_dir->writeTab(TabName, entries);
    m_dir->writeMainIni({TabName});
    // A file dialog, or anything else, may change the current folder.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const auto back = qScopeGuard([&home] { QDir::setCurrent(home); });
    m_window = std::make_unique<MainWindow>();

    // "Weg" went: its folder is there, its file is not. "Fern" names a
    // folder the working directory lacks: not reachable, kept.
    // Programs are looked up, and pruned, once the window is there.
    QTRY_COMPARE(WindowDriver::currentNames(*m_window), (QStringList{"Rel", "Fern"}));
    QCOMPARE(IniStore::entryValues(m_tabFile), (QStringList{entries.at(0), entries.at(2)}));
    QTRY_COMPARE(ProgramItem::reach(tile(*m_window, 0)), ProgramReach::Present);
    QCOMPARE(tile(*m_window, 0)->data(ProgramItem::PathRole).toString(), QDir::toNativeSeparators(program));
    QCOMPARE(tooltip(*m_window, 0), QStringLiteral("Rel"));
    QTRY_COMPARE(tooltip(*m_window, 1), QStringLiteral("Fern (nicht erreichbar)"));

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, StartTimeout);
    QCOMPARE(MarkerRuns::read(program).first().cwd, QFileInfo(program).absolutePath());
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(companion).size(), 1, StartTimeout);
    QTest::qWait(SettleTime);
    for (const QString &decoy : qAsConst(decoys))
        QVERIFY2(MarkerRuns::read(decoy).isEmpty(), qPrintable(decoy));
    // The companion was there, so the entry keeps it as stored.
    QCOMPARE(IniStore::entryValues(m_tabFile).value(0), entries.at(0));
}

#ifdef Q_OS_LINUX
// One stick mounted twice below /run/media, where udisks mounts sticks: the
// launcher works through the second mount. A program dropped from there is
// stored relative; entries stored through the first mount follow the stick
// once that mount has gone.
void TestEntryPaths::stickMountedTwice()
{
    TestStick stick(QStringLiteral("tst_entrypaths"));
    if (!stick.missing().isEmpty())
        QSKIP(qPrintable(stick.missing()));
    const QString one = stick.first();
    const QString two = stick.second();
    const QString home = m_dir->path();
    const auto back = qScopeGuard([&] {
        m_window.reset();
        QDir::setCurrent(home);
        IniStore::setWorkingDirectory(home);
    });
    QVERIFY(QDir().mkpath(one + QStringLiteral("/Zerivurad")));
    QVERIFY(!MarkerRuns::install(one + QStringLiteral("/Programme/X/X")).isEmpty());
    QVERIFY(!MarkerRuns::install(one + QStringLiteral("/Programme/C/C")).isEmpty());
    const QString folder = two + QStringLiteral("/Zerivurad");

    // Dropped from the launcher's own drive: stored relative.
    openLauncherIn(folder, {});
    const DragSender::DragAnswer answer =
        DragSender::drop(*m_window, DragSender::fileDrop({two + QStringLiteral("/Programme/X/X")}));
    QCOMPARE(answer.drop, Qt::CopyAction);
    QCOMPARE(IniStore::entryValues(m_tabFile), QStringList{QStringLiteral("X|../Programme/X/X||")});
    m_window.reset();

    // Stored through the first mount, which then goes and leaves its folder
    // behind, empty.
    const QStringList entries{
        IniStore::joinEntry(QStringLiteral("Alt"), one + QStringLiteral("/Programme/X/X"), QString(),
                            one + QStringLiteral("/Programme/C/C")),
        IniStore::joinEntry(QStringLiteral("Rel"), QStringLiteral("../Programme/X/X"), QString(), QString()),
    };
    QVERIFY(stick.unmountFirst());
    QVERIFY(QDir(one).isEmpty());
    // main.ini names the tab's file where it was then, too.
    openLauncherIn(folder, entries, one + QStringLiteral("/Zerivurad"));
    const QByteArray stored = WorkDirFixture::readFile(m_tabFile);
    const QByteArray mainIni = WorkDirFixture::readFile(IniStore::mainIniPath());
    QCOMPARE(WindowDriver::currentNames(*m_window), (QStringList{"Alt", "Rel"}));
    QTRY_COMPARE(ProgramItem::reach(tile(*m_window, 0)), ProgramReach::Present);
    QTRY_COMPARE(ProgramItem::reach(tile(*m_window, 1)), ProgramReach::Present);
    QCOMPARE(tooltip(*m_window, 0), QStringLiteral("Alt (gefunden auf %1)").arg(two));
    QCOMPARE(tooltip(*m_window, 1), QStringLiteral("Rel"));

    const QString program = two + QStringLiteral("/Programme/X/X");
    const QString companion = two + QStringLiteral("/Programme/C/C");
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, StartTimeout);
    QCOMPARE(MarkerRuns::read(program).first().cwd, two + QStringLiteral("/Programme/X"));
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(companion).size(), 1, StartTimeout);
    QVERIFY(WindowDriver::selectIcon(*m_window, 1));
    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 2, StartTimeout);
    // Neither the start-up nor the starts wrote anything: the stored paths
    // still name the first mount, for the day it is back.
    QCOMPARE(WorkDirFixture::readFile(m_tabFile), stored);
    dropLandsInTheFileShown(program, mainIni);
}
#endif

#ifdef Q_OS_WIN
// Run by tests/catalog/storedpath-under-wine.sh in a Wine prefix of its own,
// where the two drive letters ZERIVURAD_STICK_DRIVES names ("M: N:") map
// one folder, both removable, and the first letter has gone: the stick now
// has the second. Its Programme\X\X.exe and Programme\C\C.exe are copies of
// the marker program that the script leaves there.
void TestEntryPaths::stickUnderAnotherLetter()
{
    const TestStick stick(QStringLiteral("tst_entrypaths"));
    if (!stick.missing().isEmpty())
        QSKIP(qPrintable(stick.missing()));
    const QString old = stick.first();
    const QString current = stick.second();
    QVERIFY(!QFileInfo::exists(old + QStringLiteral("\\")));
    const QString home = m_dir->path();
    const auto back = qScopeGuard([&] {
        m_window.reset();
        QDir::setCurrent(home);
        IniStore::setWorkingDirectory(home);
    });
    const QString program = current + QStringLiteral("\\Programme\\X\\X.exe");
    const QString companion = current + QStringLiteral("\\Programme\\C\\C.exe");
    QVERIFY(!MarkerRuns::install(program).isEmpty());
    QVERIFY(!MarkerRuns::install(companion).isEmpty());
    QVERIFY(QDir().mkpath(current + QStringLiteral("/Zerivurad")));
    const QStringList entries{
        IniStore::joinEntry(QStringLiteral("Alt"), old + QStringLiteral("\\Programme\\X\\X.exe"), QString(),
                            old + QStringLiteral("\\Programme\\C\\C.exe")),
        IniStore::joinEntry(QStringLiteral("Rel"), QStringLiteral("..\\Programme\\X\\X.exe"), QString(), QString()),
    };
    // main.ini names the tab's file on the letter the stick had.
    openLauncherIn(current + QStringLiteral("/Zerivurad"), entries, old + QStringLiteral("\\Zerivurad"));
    const QByteArray stored = WorkDirFixture::readFile(m_tabFile);
    const QByteArray mainIni = WorkDirFixture::readFile(IniStore::mainIniPath());
    QCOMPARE(WindowDriver::currentNames(*m_window), (QStringList{"Alt", "Rel"}));
    QTRY_COMPARE(ProgramItem::reach(tile(*m_window, 0)), ProgramReach::Present);
    QTRY_COMPARE(ProgramItem::reach(tile(*m_window, 1)), ProgramReach::Present);
    QCOMPARE(tooltip(*m_window, 0), QStringLiteral("Alt (gefunden auf %1\\)").arg(current));
    QCOMPARE(tooltip(*m_window, 1), QStringLiteral("Rel"));

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, StartTimeout);
    QCOMPARE(QDir::fromNativeSeparators(MarkerRuns::read(program).first().cwd).toUpper(),
             (current + QStringLiteral("/Programme/X")).toUpper());
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(companion).size(), 1, StartTimeout);
    QVERIFY(WindowDriver::selectIcon(*m_window, 1));
    WindowDriver::startSelected(*m_window, StartScope::ProgramOnly);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 2, StartTimeout);
    QCOMPARE(WorkDirFixture::readFile(m_tabFile), stored);
    dropLandsInTheFileShown(program, mainIni);

    // "Öffnen" and drops store a program of the stick relative to it.
    QCOMPARE(EntryPaths::storable(program), QStringLiteral("..\\Programme\\X\\X.exe"));
}
#endif

QTEST_MAIN(TestEntryPaths)
#include "tst_entrypaths.moc"
