/*
 * Opens the context menu of a program icon in a real, shown MainWindow and checks its entries, its
 * place on the screen and what it leaves behind. Each test starts from windowWithPrograms(), which
 * writes the ini files before it builds the window. The menu tests then send a right click through
 * MenuAnswerer, which records the menu and can choose an entry by its text. Removal is checked
 * both in the view and in the tab file, as the two must agree.
 */
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "menuanswerer.h"
#include "windowdriver.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace WindowDriver;

class TestContextMenu : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void noMenuOffAnIcon();
    void menuEntriesAndPlace();
    void menuLeavesNothingBehind();
    void removeThroughMenu_data();
    void removeThroughMenu();
    void removeWithoutSelectionDoesNothing();

private:
    // A shown window whose current tab "Tools" holds programs P1..Pn.
    std::unique_ptr<MainWindow> windowWithPrograms(int count);
};

// The files have to be written before the window is constructed, so that it starts with these tabs
// and programs. Tab index 1 is "Tools". The caller owns the window, and pointers to its view are
// valid only as long as it lives.
std::unique_ptr<MainWindow> TestContextMenu::windowWithPrograms(int count)
{
    m_dir->writeMainIni({QStringLiteral("Internet"), QStringLiteral("Tools")});
    m_dir->writeTab(QStringLiteral("Tools"), m_dir->existingEntries(count));
    auto window = std::make_unique<MainWindow>();
    WindowDriver::tabs(*window)->setCurrentIndex(1);
    window->move(0, 0);
    window->show();
    // A warning instead of QVERIFY, because that macro leaves the function with a plain return and
    // so can't be used where a value is returned.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    // The tray menu is made from the event loop; its items are no menu's
    // leftovers.
    const auto *tray = window->findChild<QMenu *>(QStringLiteral("trayMenu"));
    if (!tray || !QTest::qWaitFor([tray] { return !tray->actions().isEmpty(); }))
        qWarning("no tray menu");
    return window;
}

void TestContextMenu::noMenuOffAnIcon()
{
    auto window = windowWithPrograms(2);
    QListView *view = currentView(*window);
    MenuAnswerer menus{QString()};
    const int actionsBefore = window->findChildren<QAction *>().size();

    // Five pixels in from the lower right corner, far from the two icons. The check after it makes
    // sure that the spot is really free, since otherwise the test would click on a program.
    const QPoint empty(view->viewport()->width() - 5, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(empty).isValid());
    MenuAnswerer::rightClick(view, empty);
    // There is no event to wait for when nothing should happen, so a fixed pause gives a menu that
    // was opened late the chance to be counted.
    QTest::qWait(50);

    QCOMPARE(menus.menusSeen, 0);
    QCOMPARE(window->findChildren<QAction *>().size(), actionsBefore);
    QCOMPARE(currentNames(*window), (QStringList{"P1", "P2"}));
}

void TestContextMenu::menuEntriesAndPlace()
{
    auto window = windowWithPrograms(3);
    QListView *view = currentView(*window);
    MenuAnswerer menus{QString()};

    // Rows count from 0, so this is the icon of P2. Clicking the second one shows that the
    // selection follows the click and isn't just the first entry.
    const QPoint point = MenuAnswerer::iconCenter(view, 1);
    MenuAnswerer::rightClick(view, point);
    QTRY_COMPARE(menus.menusSeen, 1);

    QCOMPARE(menus.texts, (QStringList{"Nur das Programm starten", "Starten", "Bearbeiten", "Löschen"}));
    QCOMPARE(menus.toolTips.at(0),
             QStringLiteral("Startet nur das Programm, ohne seine Dienste und Begleitprogramme."));
    QCOMPARE(menus.toolTips.at(1),
             QStringLiteral("Startet das Programm mit seinen Diensten und Begleitprogrammen."));
    // Without a tool tip of its own an action shows its text.
    QCOMPARE(menus.toolTips.at(2), QStringLiteral("Bearbeiten"));
    QCOMPARE(menus.toolTips.at(3), QStringLiteral("Löschen"));
    // A QMenu doesn't show the tool tips of its actions unless told to, so the texts above would
    // be of no use without this.
    QVERIFY(menus.toolTipsVisible);
    QCOMPARE(menus.parent, window.get());

    // The view's point is taken as a point of the main window, not of the view.
    const QPoint expected = window->mapToGlobal(point) + QPoint(25, 65);
    // Makes sure that the view and the window have different origins. If they were the same, the
    // next comparison would pass for either way of mapping. With the window's area starting at (0,
    // 0), a click at (40, 30) is expected to open the menu at (65, 95).
    QVERIFY(expected != view->viewport()->mapToGlobal(point) + QPoint(25, 65));
    QCOMPARE(menus.position, expected);
    // The press made the clicked icon the selected one.
    QCOMPARE(view->selectionModel()->selectedIndexes().value(0).row(), 1);
}

void TestContextMenu::menuLeavesNothingBehind()
{
    auto window = windowWithPrograms(1);
    QListView *view = currentView(*window);
    const int actionsBefore = window->findChildren<QAction *>().size();
    const int menusBefore = window->findChildren<QMenu *>().size();
    MenuAnswerer menus{QString()};

    // Three menus in a row, each awaited before the next click. If a menu or its actions stayed
    // behind as children of the window, the counts below would grow with every round.
    for (int i = 1; i <= 3; ++i) {
        MenuAnswerer::rightClick(view, MenuAnswerer::iconCenter(view, 0));
        QTRY_COMPARE(menus.menusSeen, i);
    }
    QCOMPARE(window->findChildren<QAction *>().size(), actionsBefore);
    QCOMPARE(window->findChildren<QMenu *>().size(), menusBefore);
}

void TestContextMenu::removeThroughMenu_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("left");

    // The position counts from 1 like the keys in the file, while the rows of the view and the
    // list indexes count from 0. That is why the test uses position - 1.
    QTest::newRow("third of five") << 5 << 3 << QStringList{"P1", "P2", "P4", "P5"};
    QTest::newRow("only entry") << 1 << 1 << QStringList();
    QTest::newRow("last of three") << 3 << 3 << QStringList{"P1", "P2"};
}

void TestContextMenu::removeThroughMenu()
{
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QStringList, left);

    auto window = windowWithPrograms(count);
    QListView *view = currentView(*window);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    const QStringList before = IniStore::entryValues(tabFile);
    // Read before the removal, as the path can't be found in the tab file afterwards.
    const QString program = IniStore::splitEntry(before.at(position - 1)).path;
    MenuAnswerer menus(QStringLiteral("Löschen"));

    MenuAnswerer::rightClick(view, MenuAnswerer::iconCenter(view, position - 1));
    QTRY_COMPARE(menus.menusSeen, 1);
    // Waits for the view and then reads the file without waiting, so the file must be up to date
    // by the time the icon has gone.
    QTRY_COMPARE(currentNames(*window), left);

    QStringList expected = before;
    expected.removeAt(position - 1);
    QCOMPARE(IniStore::entryValues(tabFile), expected);
    // Keys run 01..N again without a gap.
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Tab"));
    QStringList keys;
    // After removing the third of five entries, P4 and P5 move up to 03 and 04 and the key 05 must
    // be gone. For the only entry the list stays empty and no key may be left.
    for (int i = 1; i <= expected.size(); ++i)
        keys << IniStore::entryKey(i);
    QCOMPARE(settings.childKeys(), keys);
    // Only the entry goes: the program file stays.
    QVERIFY(QFile::exists(program));
    // No message box or dialog came up: choosing the menu entry removes the program without
    // asking.
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestContextMenu::removeWithoutSelectionDoesNothing()
{
    auto window = windowWithPrograms(2);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    const QByteArray before = WorkDirFixture::readFile(tabFile);
    // Clears the selection but not the current index, so the removal has to go by what is
    // selected. It is called directly because a right click on an icon would select it again.
    currentView(*window)->clearSelection();
    WindowDriver::removeSelected(*window);
    QCOMPARE(WorkDirFixture::readFile(tabFile), before);
    QCOMPARE(currentNames(*window), (QStringList{"P1", "P2"}));
}

QTEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
