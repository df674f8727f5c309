// The launcher is never alone with its files: another launcher, another
// computer on a share or an editor may change them at any time. What they
// change appears by itself, and every action acts on what the user sees or
// on nothing.

#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "searchpanel.h"
#include "windowdriver.h"

#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
// Generous for a busy machine; how soon a change shows is measured in bench/.
constexpr int ShowsWithinMs = 5000;
} // namespace

class TestSharedFolder : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void tabFileChangedOutsideShows();
    void selectionAndScrollStay();
    void mainIniChangedOutsideShows_data();
    void mainIniChangedOutsideShows();
    void openSearchFollows();

private:
    // Entries E1..En of existing programs.
    QStringList entries(int count, int from = 1);
    // A shown window over main.ini with these tabs; "Tools" holds `tools`.
    std::unique_ptr<MainWindow> openWindow(const QStringList &tabs, const QStringList &tools);
};

QStringList TestSharedFolder::entries(int count, int from)
{
    QStringList values;
    for (int i = from; i < from + count; ++i)
        values << IniStore::joinEntry(QStringLiteral("E%1").arg(i),
                                      m_dir->touch(QStringLiteral("progs/e%1.exe").arg(i)), QString(), QString());
    return values;
}

std::unique_ptr<MainWindow> TestSharedFolder::openWindow(const QStringList &tabs, const QStringList &tools)
{
    m_dir->writeMainIni(tabs);
    m_dir->writeTab(QStringLiteral("Tools"), tools);
    auto window = std::make_unique<MainWindow>();
    WindowDriver::tabs(*window)->setCurrentIndex(tabs.indexOf(QStringLiteral("Tools")));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

void TestSharedFolder::tabFileChangedOutsideShows()
{
    const QStringList tools = entries(3);
    auto window = openWindow({"Internet", "Tools"}, tools);
    QCOMPARE(currentNames(*window), (QStringList{"E1", "E2", "E3"}));

    // Another launcher removed the first entry.
    m_dir->writeTab(QStringLiteral("Tools"), tools.mid(1));
    QTRY_COMPARE_WITH_TIMEOUT(currentNames(*window), (QStringList{"E2", "E3"}), ShowsWithinMs);
    // An editor added one to the other tab.
    m_dir->writeTab(QStringLiteral("Internet"), entries(1, 7));
    QTRY_COMPARE_WITH_TIMEOUT(shownNames(*window, 0), QStringList{"E7"}, ShowsWithinMs);
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestSharedFolder::selectionAndScrollStay()
{
    const QStringList tools = entries(40);
    auto window = openWindow({"Tools"}, tools);
    window->resize(620, 320);
    QListView *view = currentView(*window);
    QVERIFY(selectIcon(*window, 30));
    view->scrollTo(view->model()->index(30, 0));
    const int scrolled = view->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    // A new entry at the end and one changed before the selected one.
    QStringList changed = tools + entries(1, 41);
    changed[2] = IniStore::joinEntry(QStringLiteral("Neu"), m_dir->touch(QStringLiteral("progs/neu.exe")), {}, {});
    m_dir->writeTab(QStringLiteral("Tools"), changed);
    QTRY_COMPARE_WITH_TIMEOUT(currentNames(*window).size(), 41, ShowsWithinMs);
    QCOMPARE(currentNames(*window).at(2), QStringLiteral("Neu"));
    QCOMPARE(tabs(*window)->selectedEntry().value, tools.at(30));
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
}

void TestSharedFolder::mainIniChangedOutsideShows_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("two tabs swapped") << QStringList{"Tools", "Internet", "Spiele"};
    QTest::newRow("a tab added") << QStringList{"Internet", "Neu", "Tools", "Spiele"};
    QTest::newRow("a tab closed") << QStringList{"Internet", "Tools"};
    QTest::newRow("the tab shown closed") << QStringList{"Internet", "Spiele"};
}

void TestSharedFolder::mainIniChangedOutsideShows()
{
    QFETCH(QStringList, stored);
    const QStringList tools = entries(2);
    auto window = openWindow({"Internet", "Tools", "Spiele"}, tools);
    QListView *toolsView = currentView(*window);

    m_dir->writeMainIni(stored);
    QTRY_COMPARE_WITH_TIMEOUT(tabTitles(*window), stored, ShowsWithinMs);
    if (stored.contains(QStringLiteral("Tools"))) {
        // The tab shown stays shown, with its own page and tiles.
        QCOMPARE(tabs(*window)->currentTabName(), QStringLiteral("Tools"));
        QCOMPARE(currentView(*window), toolsView);
        QCOMPARE(currentNames(*window), (QStringList{"E1", "E2"}));
    }
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestSharedFolder::openSearchFollows()
{
    auto window = openWindow({"Internet", "Tools"}, entries(2));
    auto *search = window->findChild<SearchPanel *>();
    search->open(QStringLiteral("E"));
    QCOMPARE(search->results()->rowCount(), 2);

    m_dir->writeTab(QStringLiteral("Internet"), entries(1, 5));
    QTRY_COMPARE_WITH_TIMEOUT(search->results()->rowCount(), 3, ShowsWithinMs);
    QVERIFY(search->isOpen());
    QCOMPARE(search->findChild<QLineEdit *>(QStringLiteral("searchLine"))->text(), QStringLiteral("E"));
}

QTEST_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
