// The menu of the notification-area icon: one submenu per tab with its
// programs, kept in line with the tabs, and a choice started as a double
// click starts its tile, services and refusals included.

#include "entryflow.h"
#include "tabmodel.h"
#include "tabflow.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "traymenu.h"
#include "usehistory.h"
#include "windowdriver.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
// Long enough for a started process to report, short of the test timeout.
constexpr int StartTimeout = 15000;

// Each submenu as "tab: program, program" ("(aus)" when it cannot be
// opened), "--" for the separator, then the items after it.
QStringList describe(const QMenu *menu)
{
    QStringList lines;
    for (const QAction *item : menu->actions()) {
        if (item->isSeparator()) {
            lines << QStringLiteral("--");
        } else if (const QMenu *tab = item->menu()) {
            QStringList programs;
            for (const QAction *program : tab->actions())
                programs << program->text();
            // A disabled submenu without programs joins to nothing, which leaves "Leer: " and then
            // "(aus)".
            lines << item->text() + QStringLiteral(": ") + programs.join(QStringLiteral(", "))
                    + (item->isEnabled() ? QString() : QStringLiteral("(aus)"));
        } else {
            lines << item->text();
        }
    }
    return lines;
}

// Four lines, the separator included, that follow the tabs in the expected lists.
const QStringList FixedItems{QStringLiteral("--"), QStringLiteral("Fenster zeigen"), QStringLiteral("Einstellungen …"),
                             QStringLiteral("Beenden")};

// The first item with exactly this text, or null. The text is compared as the action holds it, so
// "Büro & Co" would have to be asked for with its ampersand doubled.
QAction *itemOf(const QMenu *menu, const QString &text)
{
    for (QAction *item : menu->actions()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// Finds the tab at the top level, then the program in its submenu. Null when either is missing, so
// a test can poll it until the menu is filled.
QAction *programItem(const QMenu *menu, const QString &tab, const QString &program)
{
    const QAction *tabItem = itemOf(menu, tab);
    return tabItem && tabItem->menu() ? itemOf(tabItem->menu(), program) : nullptr;
}
} // namespace

// Works the tray menu through its actions and reads it back as text with describe(). The tests
// write the tab files and main.ini first and make the window on them afterwards.
class TestTrayMenu : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void cleanup() override;

    void listsEveryTabWithItsPrograms();
    void openedBeforeTheWindowShowsListsEveryTab();
    void followsTheTabs_data();
    void followsTheTabs();
    void choiceStartsWithServicesLikeADoubleClick();
    void choiceOfAnEntryChangedMeanwhileStartsNothing();
    void windowSettingsAndEnd();
    void recentlyStartedListsTheLastTen();

private:
    // A window over main.ini with the tabs "Tools" (P1, P2), "Leer" and
    // "Büro & Co" (P3), shown as the launcher shows it if `shown`; returns
    // its tray menu.
    TrayMenu *openWindow(bool shown = true);

    // Made by openWindow() or by the test itself, and let go in cleanup().
    std::unique_ptr<MainWindow> m_window;
};

void TestTrayMenu::cleanup()
{
    // The window goes before the base class cleans up, so that it does not outlive the working
    // directory it was opened on.
    m_window.reset();
    LauncherTestCase::cleanup();
}

TrayMenu *TestTrayMenu::openWindow(bool shown)
{
    const QStringList programs = m_dir->existingEntries(3);
    // mid(0, 2) takes P1 and P2, mid(2) below the rest, P3. "Leer" gets no tab file here, only its
    // line in main.ini.
    m_dir->writeTab(QStringLiteral("Tools"), programs.mid(0, 2));
    m_dir->writeTab(QStringLiteral("Büro & Co"), programs.mid(2));
    m_dir->writeMainIni({QStringLiteral("Tools"), QStringLiteral("Leer"), QStringLiteral("Büro & Co")});
    m_window = std::make_unique<MainWindow>();
    if (shown) {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the window did not show");
    }
    auto *menu = m_window->findChild<TrayMenu *>(QStringLiteral("trayMenu"));
    // Made from the event loop, once the window is up.
    if (menu && !QTest::qWaitFor([menu] { return !menu->actions().isEmpty(); }))
        qWarning("the tray menu was not made");
    // A time-out above only warns; a null or still empty menu is left to the caller's own checks.
    return menu;
}

void TestTrayMenu::listsEveryTabWithItsPrograms()
{
    const TrayMenu *menu = openWindow();
    QVERIFY(menu);
    // An ampersand stays one: doubled, it marks no shortcut letter.
    // Made once the window has its tabs.
    QTRY_COMPARE(describe(menu), QStringList({"Tools: P1, P2", "Leer: (aus)", "Büro && Co: P3"}) + FixedItems);
    for (const QString &program : {QStringLiteral("P1"), QStringLiteral("P2")})
        QVERIFY(!programItem(menu, QStringLiteral("Tools"), program)->icon().isNull());
}

// The changes followsTheTabs() makes, one data row for each. The two "Outside" ones rewrite files
// on disk, the others go through the window.
enum class Change { AddTab, RenameTab, CloseTab, DragTab, TabFileOutside, MainIniOutside, EntryAdded };
// addColumn<Change>() and QFETCH need the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(Change)

void TestTrayMenu::openedBeforeTheWindowShowsListsEveryTab()
{
    TrayMenu *menu = openWindow(false);
    QVERIFY(menu);
    // The tabs not shown get their tiles once the window is on the screen;
    // the menu opened before that has them at once.
    QCOMPARE(describe(menu), QStringList({"Tools: P1, P2", "Leer: (aus)", "Büro && Co: (aus)"}) + FixedItems);
    // popup() returns without waiting for a choice, so the lines can be read while the menu is
    // open.
    menu->popup(QPoint(0, 0));
    QCOMPARE(describe(menu), QStringList({"Tools: P1, P2", "Leer: (aus)", "Büro && Co: P3"}) + FixedItems);
    menu->hide();
}

void TestTrayMenu::followsTheTabs_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("Tab hinzugefügt") << Change::AddTab
                                     << QStringList{"Tools: P1, P2", "Leer: (aus)", "Büro && Co: P3", "Neu: (aus)"};
    QTest::newRow("Tab umbenannt") << Change::RenameTab
                                   << QStringList{"Tools: P1, P2", "Anders: (aus)", "Büro && Co: P3"};
    QTest::newRow("Tab gelöscht") << Change::CloseTab << QStringList{"Tools: P1, P2", "Büro && Co: P3"};
    // Moving tab 0 to place 2 shifts the other two one place to the left.
    QTest::newRow("Tab verschoben") << Change::DragTab
                                    << QStringList{"Leer: (aus)", "Büro && Co: P3", "Tools: P1, P2"};
    // The new file leaves out P1 and adds "Neu", so P2 moves up to the first place.
    QTest::newRow("Tab-Datei von außen") << Change::TabFileOutside
                                         << QStringList{"Tools: P2, Neu", "Leer: (aus)", "Büro && Co: P3"};
    // The new main.ini names two tabs in another order: "Leer" goes and "Tools" comes last.
    QTest::newRow("main.ini von außen") << Change::MainIniOutside
                                        << QStringList{"Büro && Co: P3", "Tools: P1, P2"};
    // The name comes from the dropped file, progs/Dazu.exe, without its ending.
    QTest::newRow("Eintrag hinzugefügt") << Change::EntryAdded
                                         << QStringList{"Tools: P1, P2", "Leer: Dazu", "Büro && Co: P3"};
}

// Makes one change to a window whose menu is already filled, then waits for the tab lines of the
// data row. The fixed items have to stay behind them in each case.
void TestTrayMenu::followsTheTabs()
{
    QFETCH(Change, change);
    QFETCH(QStringList, menu);
    const TrayMenu *tray = openWindow();
    // Three tabs and four fixed items make 7 lines; waiting for them keeps the change from being
    // mixed up with the first filling of the menu.
    QTRY_COMPARE(describe(tray).size(), 3 + FixedItems.size());
    LauncherTabs *launcherTabs = tabs(*m_window);
    // The same call as in openWindow(), so programs.at(1) is again the P2 that "Tools" already
    // holds.
    const QStringList programs = m_dir->existingEntries(3);
    const QString added = IniStore::joinEntry(QStringLiteral("Neu"), m_dir->touch(QStringLiteral("progs/neu.exe")),
                                              QString(), QString());
    switch (change) {
    case Change::AddTab:
        // The answer has to be ready before addTab() asks for the name.
        m_answerer->enterText(QStringLiteral("Neu"));
        tabFlow(*m_window)->addTab();
        break;
    case Change::RenameTab:
        launcherTabs->setCurrentIndex(1);
        m_answerer->enterText(QStringLiteral("Anders"));
        tabFlow(*m_window)->renameCurrentTab();
        break;
    case Change::CloseTab:
        // Index 1 is "Leer", the tab without entries.
        tabFlow(*m_window)->closeTab(1);
        break;
    case Change::DragTab:
        // Reordering is switched on first; the tab bar's own moveTab() then takes the place of a
        // drag with the mouse.
        tabFlow(*m_window)->toggleReordering();
        launcherTabs->tabBar()->moveTab(0, 2);
        break;
    case Change::TabFileOutside:
        m_dir->writeTab(QStringLiteral("Tools"), {programs.at(1), added});
        // Asks for the comparison with the files directly, so the test does not depend on when a
        // change on disk is noticed.
        launcherTabs->model()->syncWithFiles();
        break;
    case Change::MainIniOutside:
        m_dir->writeMainIni({QStringLiteral("Büro & Co"), QStringLiteral("Tools")});
        launcherTabs->model()->syncWithFiles();
        break;
    case Change::EntryAdded: {
        // addDropped() is told no tab, so "Leer" is made the current one first.
        launcherTabs->setCurrentIndex(1);
        entryFlow(*m_window)->addDropped(m_dir->touch(QStringLiteral("progs/Dazu.exe")));
        break;
    }
    }
    // Polled, since the menu may follow from the event loop and not within the call that made the
    // change.
    QTRY_COMPARE(describe(tray), menu + FixedItems);
}

void TestTrayMenu::choiceStartsWithServicesLikeADoubleClick()
{
#ifdef Q_OS_WIN
    QSKIP("Windows starts through the shell, which tst_windowsshell covers; here programs start as processes.");
#endif
    // Each of the three programs keeps its own record of runs, so a single choice in the menu has
    // to show up as exactly one run in each of them.
    const QString starter = MarkerRuns::install(m_dir->filePath(QStringLiteral("Virivuz")));
    const QString companion = MarkerRuns::install(m_dir->filePath(QStringLiteral("tools/begleiter")));
    const QString program = MarkerRuns::install(m_dir->filePath(QStringLiteral("app/prog")));
    m_dir->writeTab(QStringLiteral("Tools"),
                    {IniStore::joinEntry(QStringLiteral("Prog"), program, QStringLiteral("Dienst"), companion)});
    m_dir->writeMainIni({QStringLiteral("Tools")});
    m_window = std::make_unique<MainWindow>();
    const auto *menu = m_window->findChild<TrayMenu *>(QStringLiteral("trayMenu"));
    // The window is never shown in this test, and the menu still has to be filled from the event
    // loop.
    QTRY_VERIFY(programItem(menu, QStringLiteral("Tools"), QStringLiteral("Prog")));

    // Does what a click on the item does, without opening the menu first.
    programItem(menu, QStringLiteral("Tools"), QStringLiteral("Prog"))->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(starter).size(), 1, StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(companion).size(), 1, StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, StartTimeout);
    QByteArray handoff = WorkDirFixture::readFile(m_dir->filePath(QStringLiteral("Virivuz.txt")));
    // Carriage returns are taken out, so the comparison holds whichever line ending was written.
    QCOMPARE(handoff.replace('\r', QByteArray()), QByteArray("Dienst\n"));
    // The program has to run in its own folder, app, and not in the launcher's working directory.
    QCOMPARE(MarkerRuns::read(program).first().cwd, QFileInfo(program).absolutePath());
}

void TestTrayMenu::choiceOfAnEntryChangedMeanwhileStartsNothing()
{
    const QString program = MarkerRuns::install(m_dir->filePath(QStringLiteral("app/prog")));
    const QString entry = IniStore::joinEntry(QStringLiteral("Prog"), program, QString(), QString());
    m_dir->writeTab(QStringLiteral("Tools"), {entry});
    m_dir->writeMainIni({QStringLiteral("Tools")});
    m_window = std::make_unique<MainWindow>();
    const auto *menu = m_window->findChild<TrayMenu *>(QStringLiteral("trayMenu"));
    QTRY_VERIFY(programItem(menu, QStringLiteral("Tools"), QStringLiteral("Prog")));
    // Taken while the menu still says "Prog": the action stands for the old entry although the
    // file is rewritten before it is triggered.
    QAction *choice = programItem(menu, QStringLiteral("Tools"), QStringLiteral("Prog"));

    // Another launcher renamed it after the menu was made.
    m_dir->writeTab(QStringLiteral("Tools"),
                    {IniStore::joinEntry(QStringLiteral("Umbenannt"), program, QString(), QString())});
    // Set before the trigger, so that the message box finds its answer and does not hold up the
    // test.
    m_answerer->pressBox(QMessageBox::Ok);
    choice->trigger();

    QTRY_COMPARE(m_answerer->boxTexts(),
                 QStringList{QStringLiteral("Der Eintrag „Prog“ wurde inzwischen geändert oder entfernt.")});
    // After the refusal the menu has to show the name now in the file.
    QTRY_COMPARE(describe(menu), QStringList{"Tools: Umbenannt"} + FixedItems);
    // A start made by mistake would need a moment to leave its mark; a record read at once could
    // be empty even then.
    QTest::qWait(300);
    QVERIFY(MarkerRuns::read(program).isEmpty());
}

void TestTrayMenu::windowSettingsAndEnd()
{
    // Left unshown, so that "Fenster zeigen" has something to change.
    const TrayMenu *menu = openWindow(false);
    QVERIFY(!m_window->isVisible());
    itemOf(menu, QStringLiteral("Fenster zeigen"))->trigger();
    QTRY_VERIFY(m_window->isVisible());

    // Handed over before the item is triggered; the wait for pending() to reach 0 below shows that
    // the settings dialog came up and took it.
    m_answerer->then([](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("SettingsDialog"));
        static_cast<QDialog *>(dialog)->reject();
    });
    itemOf(menu, QStringLiteral("Einstellungen …"))->trigger();
    QTRY_COMPARE(m_answerer->pending(), 0);

    // Listens before "Beenden" is triggered, so that a signal sent within the call is counted too.
    QSignalSpy ended(m_window.get(), &MainWindow::ended);
    itemOf(menu, QStringLiteral("Beenden"))->trigger();
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!m_window->isVisible());
}

// Twelve starts are put into the history by hand, with times chosen to fix their order. The test
// then follows the list through its first opening, a newer start, a choice and an emptied history.
void TestTrayMenu::recentlyStartedListsTheLastTen()
{
    const QStringList programs = m_dir->existingEntries(12);
    m_dir->writeTab(QStringLiteral("Tools"), programs);
    m_dir->writeMainIni({QStringLiteral("Tools")});
    // P1 … P12 started one after another, and an entry that has gone since.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString file = UseHistory::filePath();
    for (int i = 0; i < programs.size(); ++i) {
        // The history key is built from the tab name and the entry's fields, so the joined line is
        // split first.
        const IniStore::Entry entry = IniStore::splitEntry(programs.at(i));
        // P1 gets now - 20 s and P12 now - 9 s: the higher the number, the more recent the start.
        QVERIFY(UseHistory::record(file, UseHistory::Key::of(QStringLiteral("Tools"), entry), now - 1000 * (20 - i)));
    }
    // "Fort" is in no tab but has the newest time, so it would head the list if entries that are
    // gone were not left out.
    QVERIFY(UseHistory::record(file, {QStringLiteral("Tools"), QStringLiteral("Fort"), QStringLiteral("fort.exe")}, now));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *menu = m_window->findChild<TrayMenu *>(QStringLiteral("trayMenu"));
    QVERIFY(menu);
    QStringList tools;
    for (int i = 1; i <= 12; ++i)
        tools << QStringLiteral("P%1").arg(i);
    const QString all = QStringLiteral("Tools: ") + tools.join(QStringLiteral(", "));
    // Read when the menu opens.
    QTRY_COMPARE(describe(menu), QStringList{all} + FixedItems);
    // Sent by hand, so the history is read as on opening without a menu on the screen.
    emit menu->aboutToShow();
    // Ten places for twelve starts: P12 down to P3 are listed, P2 and P1 fall off the end.
    QCOMPARE(describe(menu), QStringList({"Zuletzt gestartet: P12, P11, P10, P9, P8, P7, P6, P5, P4, P3", "--", all})
                                 + FixedItems);

    // A start made meanwhile shows once the menu opens; a choice starts as "Starten" does.
    const IniStore::Entry first = IniStore::splitEntry(programs.first());
    // At now, P1 is newer than P12 at now - 9 s and moves to the top.
    QVERIFY(UseHistory::record(file, UseHistory::Key::of(QStringLiteral("Tools"), first), now));
    emit menu->aboutToShow();
    // Looked up after the signal, since opening may make the submenu anew.
    const QMenu *recent = itemOf(menu, QStringLiteral("Zuletzt gestartet"))->menu();
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("P1"));
    // Still full: P1 and then P12 to P4 make ten, and P3 has dropped out.
    QCOMPARE(recent->actions().size(), TrayMenu::RecentCount);
    // What is asked for, not started here: these programs are plain files.
    disconnect(menu, &TrayMenu::startRequested, nullptr, nullptr);
    QList<EntryRef> started;
    connect(menu, &TrayMenu::startRequested, this, [&started](const EntryRef &entry) { started << entry; });
    recent->actions().first()->trigger();
    QTRY_COMPARE(started.size(), 1);
    QCOMPARE(started.first().entry, first);
    // Positions count from 1, and P1 is the first entry of "Tools".
    QCOMPARE(started.first().position, 1);

    // Emptied, the history leaves the menu as it was.
    QVERIFY(UseHistory::clear(file));
    // The next opening finds no starts, so the submenu and the separator after it have to go.
    emit menu->aboutToShow();
    QCOMPARE(describe(menu), QStringList{all} + FixedItems);
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
