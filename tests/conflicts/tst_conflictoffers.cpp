// Conflict copies in the window: a copy that holds what its file lacks is
// told in the line under the tabs with "Übernehmen", which takes it over as
// one step that can be undone, and moves the copy into "Sicherungen"; a
// copy of Verlauf.ini is merged without a word; a copy let go is not told
// again while it stays as it is.

#include "backups.h"
#include "conflictoffers.h"
#include "edithistory.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "removalnotice.h"
#include "usehistory.h"
#include "windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
// Each name starts with the name of the file it copies, and the notices expected below name that
// file or its tab. The tests use the same constants to look under Backups::rootFolder(), so a copy
// must keep its file name when it moves.
const QString TabCopy = QStringLiteral("Alpha (conflicted copy 2026-12-18).ini");
const QString MainCopy = QStringLiteral("main (conflicted copy 2026-12-18 101010).ini");
const QString HistoryCopy = QStringLiteral("Verlauf.sync-conflict-20261218-101010-ABCDEFG.ini");

// Looked up by object name, here and in the next two helpers. The callers use the result without a
// null check, so a renamed widget has to be renamed here as well.
QWidget *notice(const MainWindow &window)
{
    return window.findChild<QWidget *>(QStringLiteral("removalNotice"));
}

QString noticeText(const MainWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("noticeText"))->text();
}

QLabel *noticeLink(const MainWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("undoLink"));
}

EditHistory *historyOf(const MainWindow &window)
{
    return window.findChild<EditHistory *>();
}

// Reads the file afresh on every call, so it tells what is saved, while shownIn tells what the
// window displays. The tests check both after a change.
QStringList namesIn(const QString &tabFile)
{
    QStringList names;
    for (const IniStore::Entry &entry : IniStore::entries(tabFile))
        names << entry.name;
    return names;
}

QStringList shownIn(const MainWindow &window, const QString &tab)
{
    // The index is looked up by title each time because taking over a copy can shift the tabs:
    // Gamma comes in at index 1 and moves Beta to 2.
    return shownNames(window, tabTitles(window).indexOf(tab));
}

// What a sync client leaves: written a while ago, whole.
void age(const QString &path)
{
    // setFileTime needs an open file, and ReadWrite leaves the content alone where WriteOnly would
    // empty it. A failing QVERIFY here records the failure but returns only from this helper, not
    // from the calling test.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
}
} // namespace

class TestConflictOffers : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void tabCopyTakenOverAndUndone();
    void mainIniCopyAddsItsTab();
    void historyCopyMergedWithoutAWord();
    void copyLetGoIsNotToldAgain();
    void copyComingWhileRunningIsTold();

private:
    QStringList entries(const QStringList &names);
    QString writeCopy(const QString &name, const QByteArray &content);
    std::unique_ptr<MainWindow> openWindow();
};

// Qt Test runs this before each test function, so every test starts with A1 and A2 in Alpha and B1
// in Beta. The counts in the expected notices rest on that.
void TestConflictOffers::init()
{
    LauncherTestCase::init();
    m_dir->writeMainIni({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    m_dir->writeTab(QStringLiteral("Alpha"), entries({"A1", "A2"}));
    m_dir->writeTab(QStringLiteral("Beta"), entries({"B1"}));
}

// The same name gives the same program path each time, such as progs/a1.exe for "A1". An entry
// built for a copy therefore equals the one init() wrote, and only the X entries count as lacking.
QStringList TestConflictOffers::entries(const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << IniStore::joinEntry(name, m_dir->touch(QStringLiteral("progs/") + name.toLower() + ".exe"),
                                      QString(), QString());
    return values;
}

QString TestConflictOffers::writeCopy(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->touch(name, content);
    // Has to follow the writing, which would set the modification time to now again.
    age(path);
    return path;
}

std::unique_ptr<MainWindow> TestConflictOffers::openWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    QApplication::setActiveWindow(window.get());
    // Only a warning, since the tests emit the link's signal themselves and need no real click.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

void TestConflictOffers::tabCopyTakenOverAndUndone()
{
    // The other PC added X1 after A1 and X2 at the end.
    QByteArray copy = "[Tab]\n";
    const QStringList values = entries({"A1", "X1", "A2", "X2"});
    // Keys count from 1, so i + 1. The bytes are kept in copy to be compared later with the file
    // in the backups.
    for (int i = 0; i < values.size(); ++i)
        copy += IniStore::entryKey(i + 1).toUtf8() + '=' + values.at(i).toUtf8() + '\n';
    const QString copyPath = writeCopy(TabCopy, copy);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Alpha"));

    auto window = openWindow();
    QTRY_VERIFY(notice(*window)->isVisible());
    // A1 and A2 are in Alpha already, so of the four entries in the copy only X1 and X2 count.
    QCOMPARE(noticeText(*window), QStringLiteral("„Alpha (conflicted copy 2026-12-18).ini“ ist eine Konfliktkopie "
                                                 "des Tabs „Alpha“ mit 2 Einträgen, die dort fehlen."));
    QCOMPARE(noticeLink(*window)->text(), QStringLiteral("<a href=\"offer\">Übernehmen</a>"));
    // Told, nothing taken yet.
    QCOMPARE(namesIn(tabFile), (QStringList{"A1", "A2"}));

    // Stands for a click on the link. The checks that follow do not wait, so the take-over must be
    // complete when the signal returns.
    emit noticeLink(*window)->linkActivated(QStringLiteral("offer"));
    // X1 lands between A1 and A2, as in the copy, and is not appended at the end.
    QCOMPARE(namesIn(tabFile), (QStringList{"A1", "X1", "A2", "X2"}));
    QCOMPARE(shownIn(*window, QStringLiteral("Alpha")), (QStringList{"A1", "X1", "A2", "X2"}));
    QCOMPARE(tabs(*window)->tabText(tabs(*window)->currentIndex()), QStringLiteral("Alpha"));
    QVERIFY(!QFileInfo::exists(copyPath));
    const QString kept = Backups::rootFolder() + QLatin1Char('/') + TabCopy;
    QCOMPARE(WorkDirFixture::readFile(kept), copy);
    // Two entries were added, yet the stack holds a single step.
    QCOMPARE(historyOf(*window)->stack()->count(), 1);
    QCOMPARE(historyOf(*window)->undoAction()->text(),
             QStringLiteral("Rückgängig: Übernehmen aus „Alpha (conflicted copy 2026-12-18).ini“"));

    // Undo takes back the entries only: the copy stays in the backups and does not return to its
    // old place. Redo then has to work without it there.
    historyOf(*window)->undo();
    QCOMPARE(namesIn(tabFile), (QStringList{"A1", "A2"}));
    QCOMPARE(shownIn(*window, QStringLiteral("Alpha")), (QStringList{"A1", "A2"}));
    QVERIFY(QFileInfo::exists(kept));
    QVERIFY(!QFileInfo::exists(copyPath));

    historyOf(*window)->redo();
    QCOMPARE(namesIn(tabFile), (QStringList{"A1", "X1", "A2", "X2"}));
    QCOMPARE(m_answerer->boxTexts(), QStringList());
}

void TestConflictOffers::mainIniCopyAddsItsTab()
{
    // The other PC made the tab Gamma; its file came along.
    m_dir->writeTab(QStringLiteral("Gamma"), entries({"G1", "G2"}));
    // Gamma.ini already lies in the folder, but main.ini does not list it. The tab is missing only
    // from the list, and the copy supplies its name, its place and its file.
    const QString copyPath =
        writeCopy(MainCopy, "[TabControl]\n01=Alpha\n02=Gamma\n03=Beta\n[Path]\nGamma=Gamma.ini\n");

    auto window = openWindow();
    QTRY_VERIFY(notice(*window)->isVisible());
    QCOMPARE(noticeText(*window), QStringLiteral("„main (conflicted copy 2026-12-18 101010).ini“ ist eine "
                                                 "Konfliktkopie von „main.ini“ mit 1 Tab, der hier fehlt."));
    QCOMPARE(tabTitles(*window), (QStringList{"Alpha", "Beta"}));

    emit noticeLink(*window)->linkActivated(QStringLiteral("offer"));
    // Gamma takes the place it has in the copy, between Alpha and Beta.
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Alpha", "Gamma", "Beta"}));
    QCOMPARE(tabTitles(*window), (QStringList{"Alpha", "Gamma", "Beta"}));
    QCOMPARE(shownIn(*window, QStringLiteral("Gamma")), (QStringList{"G1", "G2"}));
    QVERIFY(!QFileInfo::exists(copyPath));
    QVERIFY(QFileInfo::exists(Backups::rootFolder() + QLatin1Char('/') + MainCopy));

    historyOf(*window)->undo();
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(tabTitles(*window), (QStringList{"Alpha", "Beta"}));
    // The tab's file stays; only main.ini's list changed back.
    QCOMPARE(namesIn(m_dir->filePath(QStringLiteral("Gamma.ini"))), (QStringList{"G1", "G2"}));
    QCOMPARE(m_answerer->boxTexts(), QStringList());
}

void TestConflictOffers::historyCopyMergedWithoutAWord()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The path is part of the key, so it is taken from the same entry that init() stored for the
    // program.
    const UseHistory::Key a{QStringLiteral("Alpha"), QStringLiteral("A1"), IniStore::splitEntry(entries({"A1"}).first()).path};
    const UseHistory::Key b{QStringLiteral("Beta"), QStringLiteral("B1"), IniStore::splitEntry(entries({"B1"}).first()).path};
    QVERIFY(UseHistory::restore(UseHistory::filePath(), {{a, 3, now - 5000, 2.5}}));
    const QString copyPath = m_dir->filePath(HistoryCopy);
    // Program a is in both files, with fewer starts and an older time in the copy; b is in the
    // copy alone. This covers both a shared and a new program.
    QVERIFY(UseHistory::restore(copyPath, {{a, 2, now - 9000, 1.5}, {b, 1, now - 7000, 1.0}}));
    age(copyPath);

    auto window = openWindow();
    // The copy leaving its place is the sign that the merge has run, so the history is read only
    // after this.
    QTRY_VERIFY(!QFileInfo::exists(copyPath));
    QVERIFY(notice(*window)->isHidden());
    const QList<UseHistory::Use> uses = UseHistory::read(UseHistory::filePath());
    QCOMPARE(uses.size(), 2);
    // 3 and 2 starts give 3, not the sum of 5: starts known to both files must not be counted
    // twice.
    QCOMPARE(UseHistory::find(uses, a)->starts, qint64(3));
    QCOMPARE(UseHistory::find(uses, b)->starts, qint64(1));
    QVERIFY(QFileInfo::exists(Backups::rootFolder() + QLatin1Char('/') + HistoryCopy));
    QCOMPARE(m_answerer->boxTexts(), QStringList());
}

void TestConflictOffers::copyLetGoIsNotToldAgain()
{
    const QString copyPath = writeCopy(TabCopy, "[Tab]\n01=" + entries({"X1"}).first().toUtf8() + '\n');
    auto window = openWindow();
    QTRY_VERIFY(notice(*window)->isVisible());
    auto *timer = window->findChild<QTimer *>(QStringLiteral("noticeTimer"));
    // Changing the interval of a running timer restarts it, so the notice goes after about a
    // millisecond instead of its full time.
    timer->setInterval(1); // its time passes
    QTRY_VERIFY(!notice(*window)->isVisible());
    // Put back before the next notice, which would otherwise vanish almost at once and could fail
    // the last checks.
    timer->setInterval(RemovalNotice::ShownMs);

    auto *offers = window->findChild<ConflictOffers *>();
    // Called directly, so the result can be checked without waiting for the window to look by
    // itself.
    offers->look();
    QVERIFY(notice(*window)->isHidden());
    // Letting the notice pass neither moves the copy nor takes anything from it.
    QVERIFY(QFileInfo::exists(copyPath));
    QCOMPARE(namesIn(IniStore::tabFilePath(QStringLiteral("Alpha"))), (QStringList{"A1", "A2"}));

    // Written again by the sync client, it is told again.
    writeCopy(TabCopy, "[Tab]\n01=" + entries({"X1"}).first().toUtf8() + "\n02=" + entries({"X2"}).first().toUtf8()
                           + '\n');
    offers->look();
    QVERIFY(notice(*window)->isVisible());
    QVERIFY(noticeText(*window).contains(QStringLiteral("mit 2 Einträgen")));
}

void TestConflictOffers::copyComingWhileRunningIsTold()
{
    auto window = openWindow();
    // Gives the window time to settle and shows that nothing is told without a copy, so the later
    // notice can only come from the file written below.
    QTest::qWait(200);
    QVERIFY(notice(*window)->isHidden());
    // Nothing the tabs show changes: only the folder does.
    writeCopy(TabCopy, "[Tab]\n01=" + entries({"X1"}).first().toUtf8() + '\n');
    // look() is not called here: the window has to notice the new file by itself.
    QTRY_VERIFY(notice(*window)->isVisible());
    QVERIFY(noticeText(*window).contains(TabCopy));
}

QTEST_MAIN(TestConflictOffers)
#include "tst_conflictoffers.moc"
