// The launcher is never alone with its files: another launcher, another
// computer on a share or an editor may change them at any time. What they
// change appears by itself, and every action acts on what the user sees or
// on nothing.

#include "inistore.h"
#include "tabflow.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "searchpanel.h"
#include "markerruns.h"
#include "windowdriver.h"

#include <QDialog>
#include <QProcess>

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
    void staleTileActsOnNothing_data();
    void staleTileActsOnNothing();
    void movedEntryIsFoundWhereItIsNow();
    void closingATabAfterAnOutsideReorder();
    void renamingATabClosedElsewhere();
    void twoLaunchersAddingAtOnce();

private:
    // Entries S1..Sn whose programs are marker programs.
    QStringList markerEntries(int count);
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

QStringList TestSharedFolder::markerEntries(int count)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values << IniStore::joinEntry(QStringLiteral("S%1").arg(i),
                                      MarkerRuns::install(m_dir->filePath(QStringLiteral("progs/s%1").arg(i))),
                                      QString(), QString());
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
    QCOMPARE(IniStore::joinEntry(tabs(*window)->selectedEntry().entry), tools.at(30));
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

void TestSharedFolder::staleTileActsOnNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("outside"); // S-numbers the file holds when the user acts
    QTest::newRow("Starten, the entry removed") << "start" << QStringList{"2", "3"};
    QTest::newRow("program alone, the entry removed") << "start alone" << QStringList{"2", "3"};
    QTest::newRow("Löschen, the entry removed") << "remove" << QStringList{"2", "3"};
    QTest::newRow("Bearbeiten, the entry removed") << "edit" << QStringList{"2", "3"};
    QTest::newRow("Starten, the entry changed") << "start" << QStringList{"1*", "2", "3"};
    QTest::newRow("Löschen, the entry changed") << "remove" << QStringList{"1*", "2", "3"};
}

// The tile the user acts on still shows S1, but the file changed before the
// window noticed: nothing is started or written, the tab shows the file as
// it is, and the user is told.
void TestSharedFolder::staleTileActsOnNothing()
{
    QFETCH(QString, action);
    QFETCH(QStringList, outside);
    const QStringList stored = markerEntries(3);
    auto window = openWindow({"Tools"}, stored);
    QVERIFY(selectIcon(*window, 0));

    QStringList now;
    for (const QString &number : outside) {
        const QString value = stored.at(number.left(1).toInt() - 1);
        now << (number.endsWith(QLatin1Char('*')) ? QStringLiteral("S1 neu") + value.mid(2) : value);
    }
    m_dir->writeTab(QStringLiteral("Tools"), now);
    const QByteArray written = WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("Tools")));

    m_answerer->pressBox(QMessageBox::Ok);
    if (action == QLatin1String("start"))
        startSelected(*window);
    else if (action == QLatin1String("start alone"))
        startSelected(*window, StartScope::ProgramOnly);
    else if (action == QLatin1String("remove"))
        removeSelected(*window);
    else
        editSelected(*window);

    QCOMPARE(m_answerer->boxTexts(),
             QStringList{QStringLiteral("Der Eintrag „S1“ wurde inzwischen geändert oder entfernt.")});
    QTest::qWait(300); // a program started by mistake reports by now
    for (const QString &value : stored)
        QVERIFY2(MarkerRuns::read(IniStore::splitEntry(value).path).isEmpty(), qPrintable(value));
    QCOMPARE(WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("Tools"))), written);
    QCOMPARE(currentNames(*window).size(), now.size());
}

void TestSharedFolder::movedEntryIsFoundWhereItIsNow()
{
    // Installed once: on Windows a program that has run may not be copied over.
    const QStringList installed = markerEntries(4);
    const QStringList stored = installed.mid(0, 3);
    const QString newcomer = installed.at(3);
    auto window = openWindow({"Tools"}, stored);
    QVERIFY(selectIcon(*window, 1)); // S2
    // Another launcher put a new entry first; S2 is third now.
    m_dir->writeTab(QStringLiteral("Tools"), QStringList{newcomer} + stored);
    startSelected(*window);
    QTRY_COMPARE(MarkerRuns::read(IniStore::splitEntry(stored.at(1)).path).size(), 1);
    QVERIFY(MarkerRuns::read(IniStore::splitEntry(stored.at(0)).path).isEmpty());
    QVERIFY(m_answerer->seen().isEmpty());

    // Removing it removes it where it is now, and nothing else, whether or
    // not the window has shown the other launcher's change by then.
    QVERIFY(selectIcon(*window, currentNames(*window).indexOf(QStringLiteral("S2"))));
    removeSelected(*window);
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Tools"))),
             (QStringList{newcomer, stored.at(0), stored.at(2)}));
}

// main.ini was changed by another launcher (two tabs swapped) before this
// window noticed: closing the tab that shows "Alpha" deletes Alpha's file only.
void TestSharedFolder::closingATabAfterAnOutsideReorder()
{
    m_dir->writeMainIni({"Alpha", "Beta", "Gamma"});
    const QString alpha = m_dir->writeTab(QStringLiteral("Alpha"), entries(1, 1));
    const QString beta = m_dir->writeTab(QStringLiteral("Beta"), entries(1, 2));
    MainWindow window;
    m_dir->writeMainIni({"Beta", "Alpha", "Gamma"});
    QCOMPARE(tabs(window)->tabText(0), QStringLiteral("Alpha"));
    tabFlow(window)->closeTab(0);

    QVERIFY(!QFileInfo::exists(alpha));
    QVERIFY(QFileInfo::exists(beta));
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Beta", "Gamma"}));
    QTRY_COMPARE_WITH_TIMEOUT(tabTitles(window), (QStringList{"Beta", "Gamma"}), ShowsWithinMs);
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestSharedFolder::renamingATabClosedElsewhere()
{
    m_dir->writeMainIni({"Alpha", "Beta"});
    MainWindow window;
    tabs(window)->setCurrentIndex(0);
    // Closed by another launcher while this one asks for the new name.
    m_answerer->then([this](QWidget *dialog) {
        m_dir->writeMainIni({"Beta"});
        ModalAnswerer::describe(dialog);
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Neu"));
        qobject_cast<QDialog *>(dialog)->accept();
    });
    m_answerer->pressBox(QMessageBox::Ok);
    tabFlow(window)->renameCurrentTab();

    QCOMPARE(m_answerer->boxTexts(),
             QStringList{QStringLiteral("Der Tab „Alpha“ wurde inzwischen geändert oder entfernt.")});
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), QStringList{"Beta"});
    QCOMPARE(tabTitles(window), QStringList{"Beta"});
    QVERIFY(!QFileInfo::exists(IniStore::tabFilePath(QStringLiteral("Neu"))));
}

// Two launchers on one folder that cannot see each other's channel, as from
// two computers, each add 20 entries to one tab, interleaved: all 40 stay,
// and both windows show them.
void TestSharedFolder::twoLaunchersAddingAtOnce()
{
    m_dir->writeMainIni({"Tools"});
    const QString program = m_dir->touch(QStringLiteral("progs/app.exe"));
    QList<QProcess *> launchers;
    for (const char *side : {"a", "b"}) {
        auto *launcher = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        launcher->setProcessEnvironment(environment);
        launcher->setWorkingDirectory(m_dir->path());
        launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher->start(QStringLiteral(ENTRY_ADDER), {QString::fromLatin1(side), QStringLiteral("20"), program,
                                                      QStringLiteral("40")});
        launchers << launcher;
    }
    for (QProcess *launcher : qAsConst(launchers)) {
        QVERIFY(launcher->waitForFinished(120000));
        QCOMPARE(launcher->exitCode(), 0);
        // Each window showed all 40 at its end.
        QCOMPARE(launcher->readAllStandardOutput().trimmed(), QByteArray("40"));
    }
    QStringList names;
    for (const QString &value : IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Tools"))))
        names << IniStore::splitEntry(value).name;
    QCOMPARE(names.size(), 40);
    for (const char *side : {"a", "b"}) {
        for (int i = 1; i <= 20; ++i)
            QVERIFY(names.contains(QStringLiteral("%1%2").arg(QString::fromLatin1(side).toUpper()).arg(i)));
    }
    qDeleteAll(launchers);
}

QTEST_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
