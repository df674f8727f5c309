/*
 * Runs a real MainWindow over tab files whose programs lie on absent, slow or late-mounted
 * volumes, and checks what is shown, stored and started. Each test writes the ini files into the
 * fixture's work directory first, because the window reads them when it is built. The reach of an
 * entry is decided later, so the tests wait with the QTRY macros and read it back from the view's
 * model and delegate. Tests that need a volume they can stall or mount late share m_volume, which
 * cleanup drops after each test.
 */
#include "inistore.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "volumeprober.h"
#include "programitem.h"
#include "programitemdelegate.h"
#include "slowvolume.h"
#include "windowdriver.h"

#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace WindowDriver;

namespace {
// A volume that is not there: on Windows a drive letter no drive has.
QString farAway()
{
#ifdef Q_OS_WIN
    // Takes the first letter from Q to Z that no present drive uses: with Q: taken and R: free the
    // result is "R:/Tools/fern.exe". If all ten are taken, the path at the end serves here too.
    const QFileInfoList drives = QDir::drives();
    for (char letter = 'Q'; letter <= 'Z'; ++letter) {
        const QString root = QStringLiteral("%1:/").arg(QLatin1Char(letter));
        if (std::none_of(drives.cbegin(), drives.cend(), [&](const QFileInfo &drive) {
                return drive.absoluteFilePath().compare(root, Qt::CaseInsensitive) == 0;
            }))
            return root + QStringLiteral("Tools/fern.exe");
    }
#endif
    return QStringLiteral("/nonexistent-volume/Tools/fern.exe");
}
// Worked out once, before main runs, so all tests use the same path and a drive added later is not
// noticed.
const QString FarAway = farAway();

// Gives the very text that goes into the tab file, so a test can compare its own list with
// IniStore::entryValues() afterwards.
QString entry(const QString &name, const QString &path, const QString &services = QString(),
              const QString &companions = QString())
{
    return IniStore::joinEntry(name, path, services, companions);
}

// A row past the end does not fail here: its index is invalid, the missing data converts to 0, and
// the result is the reach with that value.
ProgramReach reachAt(const QListView *view, int row)
{
    return ProgramReach(view->model()->index(row, 0).data(ProgramItem::ReachRole).toInt());
}

QString toolTipAt(const QListView *view, int row)
{
    return view->model()->index(row, 0).data(Qt::ToolTipRole).toString();
}

// Whether the view's delegate draws the item in `row` as the style draws a
// disabled one.
bool drawnGreyed(const QAbstractItemView *view, int row)
{
    // initStyleOption is protected in Qt's delegates; the using declaration makes it callable from
    // the test.
    struct Open : ProgramItemDelegate
    {
        using ProgramItemDelegate::initStyleOption;
    };
    const QModelIndex index = view->model()->index(row, 0);
    // The Open made below can only speak for a ProgramItemDelegate, so a view with another
    // delegate counts as not greyed.
    if (!qobject_cast<ProgramItemDelegate *>(view->itemDelegate(index)))
        return false;
    QStyleOptionViewItem option;
    // Copies the view's own state, including State_Enabled, so a flag missing afterwards was taken
    // away by the delegate. This holds only while the view itself is enabled.
    option.initFrom(view);
    Open().initStyleOption(&option, index);
    return !(option.state & QStyle::State_Enabled);
}
} // namespace

class TestVolumes : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void cleanup() override;

    void absentVolumesKeepTheirEntries();
    void unreachableEntryStartsNothing_data();
    void unreachableEntryStartsNothing();
    void unreachableEntryCanBeRemoved();
    void entriesOnAnsweringVolume();
    void slowVolumeDoesNotHoldUpTheStart();
    void volumeThatBecomesReachable();

private:
    QString mountVolume();

    // One mount point for all tests, so a volume must be gone before the next one is mounted.
    // Declared before m_volume and thus destroyed after it: the folder outlives the volume mounted
    // on it.
    QTemporaryDir m_volumeRoot;
    std::unique_ptr<SlowVolume> m_volume;
};

void TestVolumes::cleanup()
{
    // Unmounted first: a volume left holding would hang whatever looks there.
    m_volume.reset();
    // The budget is static and would otherwise carry over: two tests raise it to 60000, while
    // slowVolumeDoesNotHoldUpTheStart sets none of its own.
    VolumeProber::setSlowVolumeBudget(VolumeProber::DefaultSlowVolumeBudgetMs);
    LauncherTestCase::cleanup();
}

// Returns an empty string on success, otherwise the reason for skipping. The caller must do the
// skipping itself, since QSKIP only returns from the function it stands in.
QString TestVolumes::mountVolume()
{
    const QString reason = SlowVolume::unavailableReason();
    if (!reason.isEmpty())
        return reason;
    m_volume = std::make_unique<SlowVolume>(m_volumeRoot.path());
    return m_volume->mount() ? QString() : QStringLiteral("slowfs did not mount");
}

// Sets three kinds of missing program side by side: Stick's folder is there but empty, Share's
// path does not exist at all, and Weg's folder exists and holds p1.exe. Only Weg counts as deleted
// and loses its entry.
void TestVolumes::absentVolumesKeepTheirEntries()
{
    // A stick that is not plugged in leaves its empty mount point behind; a
    // share or drive that is not there leaves nothing.
    QDir().mkpath(m_dir->filePath("media/STICK"));
    const QString stick = m_dir->filePath("media/STICK/app.exe");
    const QString present = m_dir->touch("progs/p1.exe");
    const QStringList entries{entry("Stick", stick), entry("Share", FarAway),
                              entry("Weg", m_dir->filePath("progs/weg.exe")), entry("P1", present)};
    m_dir->writeMainIni({"T"});
    const QString tab = m_dir->writeTab("T", entries);

    MainWindow w;
    QListView *view = tabView(w, 0);
    // The window waits for no answer: at first every tile looks as ever.
    QCOMPARE(shownNames(view), (QStringList{"Stick", "Share", "Weg", "P1"}));
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(reachAt(view, row), ProgramReach::Unknown);
        QVERIFY(!drawnGreyed(view, row));
    }
    // The answers decide later: what is gone leaves its file and its tab,
    // what is out of reach stays, greyed.
    QTRY_COMPARE(shownNames(view), (QStringList{"Stick", "Share", "P1"}));
    // Only entries[2], Weg, has left the file. P1 thereby moves up from row 3 to row 2, which the
    // checks below rely on.
    QCOMPARE(IniStore::entryValues(tab), (QStringList{entries[0], entries[1], entries[3]}));
    QTRY_COMPARE(reachAt(view, 0), ProgramReach::Unreachable);
    QCOMPARE(toolTipAt(view, 0), QString("Stick (nicht erreichbar)"));
    QCOMPARE(toolTipAt(view, 1), QString("Share (nicht erreichbar)"));
    QVERIFY(drawnGreyed(view, 0));
    QVERIFY(drawnGreyed(view, 1));
    QCOMPARE(reachAt(view, 2), ProgramReach::Present);
    QCOMPARE(toolTipAt(view, 2), QString("P1"));
    QVERIFY(!drawnGreyed(view, 2));

    // Found by typing, they look as in their tab.
    w.show();
    // Without an active window QApplication::focusWidget() is null, and the key events further
    // down would have no receiver.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    view->setFocus();
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_S, QStringLiteral("s"), Qt::NoModifier);
    const auto *results = w.findChild<QTreeView *>(QStringLiteral("searchResults"));
    QVERIFY(results && results->isVisible());
    // "s" finds Stick and Share but not P1.
    QCOMPARE(results->model()->rowCount(), 2);
    // The results learn what is reachable as the tabs did, when it is known.
    for (int row = 0; row < 2; ++row) {
        QTRY_VERIFY(drawnGreyed(results, row));
        QVERIFY(results->model()->index(row, 0).data(Qt::ToolTipRole).toString().endsWith(" (nicht erreichbar)"));
    }
    // Takes back the "s" first, otherwise the search would be for "sp1". The keys go to whichever
    // widget has the focus by now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("p1"));
    QCOMPARE(results->model()->rowCount(), 1);
    QVERIFY(!drawnGreyed(results, 0));
}

// The strings select the branch in the test itself; whatever is neither of the first two is run as
// a double click.
void TestVolumes::unreachableEntryStartsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Starten") << "Starten";
    QTest::newRow("program alone") << "program alone";
    QTest::newRow("double click") << "double click";
}

void TestVolumes::unreachableEntryStartsNothing()
{
    QFETCH(QString, how);
    // A companion that is gone would be dropped from the entry by a start.
    const QString stored = entry("Fern", FarAway, "Dienst", m_dir->filePath("gone-companion.exe"));
    m_dir->writeMainIni({"T"});
    const QString tab = m_dir->writeTab("T", {stored});
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(selectIcon(w, 0));

    // Arranged before the start, so the answer is ready whenever the box opens, even while the
    // start call is still running.
    m_answerer->pressBox(QMessageBox::Ok);
    if (how == "Starten") {
        WindowDriver::startSelected(w);
    } else if (how == "program alone") {
        WindowDriver::startSelected(w, StartScope::ProgramOnly);
    } else {
        QListView *view = currentView(w);
        const QPoint centre = view->visualRect(view->model()->index(0, 0)).center();
        // A click outside the viewport would hit no item, so a layout problem shows here and not
        // as a missing message box.
        QVERIFY(view->viewport()->rect().contains(centre));
        // The sequence a real double click delivers: a click, then the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    // The list must hold exactly one text, so the click and double click together may raise only
    // one box.
    QTRY_COMPARE(m_answerer->boxTexts(), QStringList{"Das Programm ist zurzeit nicht erreichbar: " + FarAway});
    QVERIFY(!QFile::exists(m_dir->filePath("Virivuz.txt")));
    // The entry must still name both its service and its lost companion.
    QCOMPARE(IniStore::entryValues(tab), QStringList{stored});
}

// Does not wait for Fern to be marked unreachable, so removal has to work whatever is known of the
// volume by then.
void TestVolumes::unreachableEntryCanBeRemoved()
{
    const QStringList entries{entry("Fern", FarAway), entry("P1", m_dir->touch("p1.exe"))};
    m_dir->writeMainIni({"T"});
    const QString tab = m_dir->writeTab("T", entries);
    MainWindow w;
    QVERIFY(selectIcon(w, 0));
    WindowDriver::removeSelected(w);
    QCOMPARE(IniStore::entryValues(tab), QStringList{entries[1]});
    QCOMPARE(currentNames(w), QStringList{"P1"});
}

// Weg is missing from Tools, which exists because da.exe lies in it, so its entry goes. The folder
// Fort is missing altogether, which proves nothing about the program, so that entry stays.
void TestVolumes::entriesOnAnsweringVolume()
{
    if (const QString why = mountVolume(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // A busy machine must not make the healthy test volume late.
    VolumeProber::setSlowVolumeBudget(60000);
    m_volume->setDelay(20);
    const QStringList entries{entry("Da", m_volume->put("Tools/da.exe")),
                              entry("Weg", m_volume->pathOf("Tools/weg.exe")),
                              entry("Ordner weg", m_volume->pathOf("Fort/x.exe"))};
    m_dir->writeMainIni({"T"});
    const QString tab = m_dir->writeTab("T", entries);

    MainWindow w;
    QListView *view = tabView(w, 0);
    QTRY_COMPARE(shownNames(view), (QStringList{"Da", "Ordner weg"}));
    QCOMPARE(IniStore::entryValues(tab), (QStringList{entries[0], entries[2]}));
    QTRY_COMPARE(reachAt(view, 0), ProgramReach::Present);
    QCOMPARE(toolTipAt(view, 0), QString("Da"));
    QTRY_COMPARE(reachAt(view, 1), ProgramReach::Unreachable);
    QCOMPARE(toolTipAt(view, 1), QString("Ordner weg (nicht erreichbar)"));
}

void TestVolumes::slowVolumeDoesNotHoldUpTheStart()
{
    if (const QString why = mountVolume(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QStringList entries;
    QStringList names;
    // P1 to P9 fill rows 0 to 8, and Fort follows in row 9.
    for (int i = 1; i <= 9; ++i) {
        names << QString("P%1").arg(i);
        entries << entry(names.last(), m_volume->put(QString("Tools/p%1.exe").arg(i)));
    }
    names << "Fort";
    entries << entry("Fort", m_volume->pathOf("Fort/x.exe"));
    m_dir->writeMainIni({"Lokal", "Netz"});
    m_dir->writeTab("Lokal", {entry("L", m_dir->touch("l.exe"))});
    const QString tab = m_dir->writeTab("Netz", entries);
    // Kept as raw bytes, so that even a rewrite with the same entries in another form would be
    // noticed.
    const QByteArray before = WorkDirFixture::readFile(tab);
    // The volume answers nothing until released: a start that waited for it
    // would never end.
    m_volume->hold();

    MainWindow w;
    QCOMPARE(WorkDirFixture::readFile(tab), before);
    // The local tab gets its answer while the other volume is still held, so one volume must not
    // wait for another.
    QTRY_COMPARE(reachAt(tabView(w, 0), 0), ProgramReach::Present);
    QListView *view = tabView(w, 1);
    QCOMPARE(shownNames(view), names);
    // Copies of one QIcon share a cache key, so equal keys in all ten rows mean that no program
    // has its own icon yet.
    const qint64 standard = view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    for (int row = 0; row < 10; ++row) {
        QCOMPARE(reachAt(view, row), ProgramReach::Unknown);
        QCOMPARE(toolTipAt(view, row), names.at(row));
        QVERIFY(!drawnGreyed(view, row));
        QCOMPARE(view->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), standard);
    }

    m_volume->setDelay(0);
    // Only the last row is waited for; rows 0 to 8 are compared at once and must have their
    // answers by then.
    QTRY_COMPARE(reachAt(view, 9), ProgramReach::Unreachable);
    for (int row = 0; row < 9; ++row) {
        QCOMPARE(reachAt(view, row), ProgramReach::Present);
        QVERIFY(!view->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    QCOMPARE(toolTipAt(view, 9), QString("Fort (nicht erreichbar)"));
    QVERIFY(drawnGreyed(view, 9));
    // Late answers remove nothing.
    QCOMPARE(WorkDirFixture::readFile(tab), before);
}

void TestVolumes::volumeThatBecomesReachable()
{
    // mountVolume() is not used here, because the window has to see the volume before it is
    // mounted.
    const QString why = SlowVolume::unavailableReason();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    m_volume = std::make_unique<SlowVolume>(m_volumeRoot.path());
    const QString program = m_volume->put("Tools/app.exe");
    const QStringList entries{entry("App", program), entry("L", m_dir->touch("l.exe"))};
    m_dir->writeMainIni({"T"});
    const QString tab = m_dir->writeTab("T", entries);

    // Not mounted: its mount point is an empty folder.
    MainWindow w;
    QTRY_COMPARE(reachAt(currentView(w), 0), ProgramReach::Unreachable);
    QCOMPARE(IniStore::entryValues(tab), entries);

    QVERIFY(m_volume->mount());
    // Raised before the removal, since the reload it causes is what asks the volume again.
    VolumeProber::setSlowVolumeBudget(60000);
    // Removing another entry reloads the tab, which asks the volumes again.
    QVERIFY(selectIcon(w, 1));
    WindowDriver::removeSelected(w);
    QCOMPARE(currentNames(w), QStringList{"App"});
    QTRY_COMPARE(reachAt(currentView(w), 0), ProgramReach::Present);
    QCOMPARE(toolTipAt(currentView(w), 0), QString("App"));
    QVERIFY(!drawnGreyed(currentView(w), 0));
}

// Creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(TestVolumes)
#include "tst_volumes.moc"
