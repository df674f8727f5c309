// Finding and starting by typing, and the keys of the tab grid, on a real
// window with real key events: what is found and in which order, that Enter
// and Shift+Enter start exactly what the icon menu starts, Ctrl+E, leaving
// the search, and the grid's arrows, Enter, Delete and Ctrl+Tab.

#include "inifile.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "menuanswerer.h"
#include "searchpanel.h"
#include "windowdriver.h"

#include <QDateTime>
#include <QInputDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
// Long enough for a started process to report, short of the test timeout.
constexpr int StartTimeout = 15000;
// After a positive sign, how long a second, unwanted start gets to show.
constexpr int SettleTime = 300;

using Tabs = QList<QPair<QString, QStringList>>;

// Gives the one selected row, or -1 when nothing or more than one item is selected. Selection is
// asked here, not the view's current index, because the grid can mark an icon without choosing it.
int selectedRow(const QListView *view)
{
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.size() == 1 ? selected.first().row() : -1;
}
} // namespace

// Qt Test runs each slot ending in _data first and then the test of the same name once per row,
// with init() and cleanup() around every row, so rows share no window. A test normally writes its
// tabs through openWindow(), sends keys with type() and press() to whatever has the focus, and
// then reads back the widgets, the .ini files and the runs recorded by the marker programs.
class TestSearch : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void findsInAllTabsBestFirst_data();
    void findsInAllTabsBestFirst();
    void startsAsTheMenuDoes_data();
    void startsAsTheMenuDoes();
    void editsAsTheMenuDoes_data();
    void editsAsTheMenuDoes();
    void leavingShowsTheTabShownBefore_data();
    void leavingShowsTheTabShownBefore();
    void arrowsAndEnterInTheGrid();
    void deleteRemovesAsLoeschenDoes_data();
    void deleteRemovesAsLoeschenDoes();
    void ctrlTabChangesTabs();
    void formerShortcutsStillWork_data();
    void formerShortcutsStillWork();
    void letterTypedAnywhereOpensTheSearch();
    void usedMostAndLastComeFirst();
    void damagedHistoryRanksAsToday_data();
    void damagedHistoryRanksAsToday();

private:
    // Writes the tabs, builds the window, shows `shownTab` and gives its
    // icons the keyboard.
    MainWindow &openWindow(const Tabs &tabs, int shownTab = 0);
    // Entries whose programs exist (plain files), one per name.
    QStringList entries(const QStringList &names);
    // Null when no widget of the application has the focus, for instance while its window is not
    // active.
    QWidget *focused() const;
    // Key by key, each to whatever has the focus then, as a keyboard types.
    void type(const QString &text);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QLineEdit *searchLine() const;
    QTreeView *searchResults() const;
    // "name (tab)" for every result, in the order shown.
    QStringList results() const;
    // Names and contents of the .ini files in the working directory as one block, for comparing
    // before and after.
    QByteArray allFiles() const;

    // A copy of the marker program under the working directory.
    QString installProgram(const QString &relativePath);
    // Three entries whose names all hold "editor" and whose programs are
    // marker programs, in the tab "Werkzeuge"; returns the programs.
    QStringList openEditors();
    // Types `typed`, moves to the result `row` and starts it with Enter;
    // waits until `program` has run once more.
    void startFound(const QString &typed, int row, const QString &program);
    // The names a second launcher on the folder finds for `query`.
    QStringList foundByAnotherLauncher(const QString &query);

    // Built by openWindow(), or directly where a test needs the untouched start state. A test may
    // reset it halfway to act out a restart.
    std::unique_ptr<MainWindow> m_window;
};

void TestSearch::init()
{
    LauncherTestCase::init();
    // A failure here makes Qt Test skip the test function, so a missing marker program shows as
    // such and not as a start that timed out.
    QVERIFY(QFileInfo(QStringLiteral(MARKER_PROGRAM)).isExecutable());
}

void TestSearch::cleanup()
{
    // The window is destroyed before the base class cleans up, so it does not outlive the fixture
    // it was opened on.
    m_window.reset();
    LauncherTestCase::cleanup();
}

// The returned path serves twice: as the program stored in an entry, and as the key under which
// MarkerRuns::read() finds its runs.
QString TestSearch::installProgram(const QString &relativePath)
{
    return MarkerRuns::install(m_dir->filePath(relativePath));
}

// The tab files and the main file are written before the window is built, because the window takes
// its tabs from them. The order of `tabs` is the order of the tabs in the window, so shownTab is
// an index into it.
MainWindow &TestSearch::openWindow(const Tabs &tabs, int shownTab)
{
    QStringList names;
    for (const auto &tab : tabs) {
        names << tab.first;
        m_dir->writeTab(tab.first, tab.second);
    }
    m_dir->writeMainIni(names);
    m_window = std::make_unique<MainWindow>();
    // Qualified because the parameter `tabs` hides the function of that name; the tests with a
    // local `tabs` do the same.
    WindowDriver::tabs(*m_window)->setCurrentIndex(shownTab);
    m_window->move(0, 0);
    m_window->show();
    // QVERIFY cannot be used in a function that returns a value, so a window that stays inactive
    // is only warned about here. The checks on the focus then fail in the test itself.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    tabView(*m_window, shownTab)->setFocus();
    return *m_window;
}

// Each name gets a file progs/NAME.exe, so the entry points to something that exists. The last two
// fields stay empty: no services and no companion programs.
QStringList TestSearch::entries(const QStringList &names)
{
    QStringList result;
    for (const QString &name : names)
        result << IniStore::joinEntry(name, m_dir->touch(QStringLiteral("progs/%1.exe").arg(name)), QString(), QString());
    return result;
}

QWidget *TestSearch::focused() const
{
    return QApplication::focusWidget();
}

// Sends the text along with the key code, so letters such as ä arrive as typed. Capitals carry no
// Shift modifier; their case is in the text alone.
void TestSearch::type(const QString &text)
{
    for (const QChar c : text) {
        // Asked anew for each letter because the focus moves while typing: with "media" the m goes
        // to the icons and opens the search, and the rest goes to the search line.
        QWidget *target = focused();
        // In a helper QVERIFY leaves the helper alone. The failure is recorded, but the calling
        // test runs on.
        QVERIFY(target);
        // Qt's key codes for Latin-1 letters are their capitals.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Like type(), but for keys without text of their own and for shortcuts. The focus is looked up at
// each call, so a sequence of presses follows it from the grid into the search and back.
void TestSearch::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

QLineEdit *TestSearch::searchLine() const
{
    return m_window->findChild<QLineEdit *>(QStringLiteral("searchLine"));
}

QTreeView *TestSearch::searchResults() const
{
    return m_window->findChild<QTreeView *>(QStringLiteral("searchResults"));
}

// Reads the model behind the list, with the name in column 0 and the tab in column 1, so rows
// scrolled out of sight count too.
QStringList TestSearch::results() const
{
    const QAbstractItemModel *model = searchResults()->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << QStringLiteral("%1 (%2)").arg(model->index(row, 0).data().toString(),
                                               model->index(row, 1).data().toString());
    return shown;
}

// Sorted by name, and with each name put before its content, so a new, missing or renamed file
// changes the result just as an edit does. A history file Verlauf.ini would be part of it as well.
QByteArray TestSearch::allFiles() const
{
    QByteArray all;
    const QStringList files = QDir(m_dir->path()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        all += file.toUtf8() + '\n' + WorkDirFixture::readFile(m_dir->filePath(file));
    return all;
}

// Each row gives the typed text and the complete list expected for it, in order. The entries
// behind the names are set up in the test below, in the tabs Multimedia, Internet and Office.
void TestSearch::findsInAllTabsBestFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    // Name prefixes, then word prefixes, then the rest; equal ranks in tab order.
    QTest::newRow("ranks")
        << "media"
        << QStringList{"Mediathek (Multimedia)", "Mediathek ARD (Internet)", "Zip Media (Multimedia)",
                       "VLC media player (Multimedia)", "Multimedia Player (Internet)", "m e d i a (Office)"};
    QTest::newRow("name prefix") << "vlc" << QStringList{"VLC media player (Multimedia)"};
    QTest::newRow("other case") << "VL" << QStringList{"VLC media player (Multimedia)"};
    // Both words have to be found: "Zip Media" and the two Mediathek entries hold the first but no
    // "player", so they drop out.
    QTest::newRow("words")
        << "media player" << QStringList{"VLC media player (Multimedia)", "Multimedia Player (Internet)"};
    // This row and the next two type the same word with ä, with ae and with a plain a in capitals.
    // All three find both spellings, Käse first, whose tab also comes first.
    QTest::newRow("ä") << "käse" << QStringList{"Käse Rezepte (Multimedia)", "Kaese Liste (Office)"};
    QTest::newRow("ae") << "kaese" << QStringList{"Käse Rezepte (Multimedia)", "Kaese Liste (Office)"};
    QTest::newRow("a") << "KASE" << QStringList{"Käse Rezepte (Multimedia)", "Kaese Liste (Office)"};
    QTest::newRow("ss") << "strasse" << QStringList{"Straßenkarte (Office)"};
    // "Multimedia Player" holds the letters of "muller" in order.
    QTest::newRow("ue") << "mueller" << QStringList{"Müller Rechnungen (Office)", "Multimedia Player (Internet)"};
    // The extra hit comes from the plain u: "Multimedia Player" gives m, u, l from its first word
    // and l, e, r from its second. As a loose match it ranks behind the name that starts with the
    // word.
    QTest::newRow("ü") << "Müller" << QStringList{"Müller Rechnungen (Office)", "Multimedia Player (Internet)"};
    // An empty list also covers the case where no result can be chosen: the test then expects
    // current row -1.
    QTest::newRow("nothing") << "xyz" << QStringList();
}

void TestSearch::findsInAllTabsBestFirst()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const Tabs tabs{
        {QStringLiteral("Multimedia"), entries({"Zip Media", "VLC media player", "Mediathek", "Käse Rezepte"})},
        {QStringLiteral("Internet"), entries({"Multimedia Player", "Mediathek ARD", "Firefox"})},
        {QStringLiteral("Office"), entries({"Kaese Liste", "Straßenkarte", "Müller Rechnungen", "m e d i a"})},
    };
    // The middle tab is shown, so hits from the tabs before and after it prove that the search is
    // not bound to the shown one.
    openWindow(tabs, 1);

    type(typed);

    QVERIFY((*m_window).findChild<SearchPanel *>()->isVisible());
    QCOMPARE(focused(), searchLine());
    // The whole text has to be there, including the first letter, which was typed into the icons
    // and not into the line.
    QCOMPARE(searchLine()->text(), typed);
    QCOMPARE(searchLine()->placeholderText(), QStringLiteral("Suchen …"));
    QCOMPARE(results(), found);
    // The best is chosen at once, ready for Enter.
    QCOMPARE(searchResults()->currentIndex().row(), found.isEmpty() ? -1 : 0);
    // Each shows the icon its tab shows.
    for (int row = 0; row < found.size(); ++row)
        QVERIFY(!searchResults()->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

// `way` picks the branch of the test, and `everything` tells a full start, with services and
// companions, from a start of the program alone. The double click has one row, as it is tested for
// the full start alone.
void TestSearch::startsAsTheMenuDoes_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("everything");

    QTest::newRow("Starten in the menu") << "menu" << true;
    QTest::newRow("program alone, in the menu") << "menu" << false;
    QTest::newRow("Enter in the search") << "search" << true;
    QTest::newRow("Shift+Enter in the search") << "search" << false;
    QTest::newRow("double click on a result") << "double click" << true;
    QTest::newRow("Enter in the grid") << "grid" << true;
    QTest::newRow("Shift+Enter in the grid") << "grid" << false;
}

// The same entry is started in each way, and all ways are held to the same results: which programs
// ran and how often, in which folder, what was handed over in Virivuz.txt, and what became of the
// stored entry.
void TestSearch::startsAsTheMenuDoes()
{
    QFETCH(QString, way);
    QFETCH(bool, everything);

    // A marker program under this name in the working directory lets the test count its runs: one
    // for a full start, none for the program alone.
    const QString starter = installProgram(QStringLiteral("Virivuz"));
    const QString companion = installProgram(QStringLiteral("comp/helper"));
    const QString program = installProgram(QStringLiteral("app/pruef"));
    // Belongs to an entry in the other tab and must not run, so a start that picks the wrong tab
    // or row is noticed.
    const QString other = installProgram(QStringLiteral("app/other"));
    // This path is never created. It stands in the entry as a second companion, joined to the
    // first with '?', to show what a start does with one that no longer exists.
    const QString gone = m_dir->filePath(QStringLiteral("gone.txt"));
    const QString stored = IniStore::joinEntry(QStringLiteral("Prüfprogramm"), program,
                                               QStringLiteral("DienstA?DienstB"), companion + QLatin1Char('?') + gone);
    const Tabs tabs{
        {QStringLiteral("Erster"), {IniStore::joinEntry(QStringLiteral("Anderes"), other, QString(), QString())}},
        {QStringLiteral("Werkzeuge"), {entries({"Notizen"}).first(), stored}},
    };
    // The search ways begin on the first tab while the entry lies in the second, so they also show
    // that a result is started from a tab that is not shown.
    const bool searching = way == QLatin1String("search") || way == QLatin1String("double click");
    openWindow(tabs, searching ? 0 : 1);
    QListView *tools = tabView(*m_window, 1);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Werkzeuge"));

    if (way == QLatin1String("menu")) {
        // Has to exist before the right click, since it answers the menu that the click opens. It
        // goes out of use at the end of this block.
        MenuAnswerer menus(everything ? QStringLiteral("Starten") : QStringLiteral("Nur das Programm starten"));
        MenuAnswerer::rightClick(tools, MenuAnswerer::iconCenter(tools, 1));
        QTRY_COMPARE(menus.menusSeen, 1);
    } else if (way == QLatin1String("grid")) {
        // The first icon is marked when the view gets the keyboard, so one step to the right
        // reaches row 1, the entry under test.
        press(Qt::Key_Right);
        QCOMPARE(selectedRow(tools), 1);
        press(Qt::Key_Return, everything ? Qt::NoModifier : Qt::ShiftModifier);
    } else {
        type(QStringLiteral("prüf"));
        QCOMPARE(results(), QStringList{"Prüfprogramm (Werkzeuge)"});
        if (way == QLatin1String("double click")) {
            QTreeView *list = searchResults();
            const QPoint centre = list->visualRect(list->model()->index(0, 0)).center();
            // A real double click begins with a plain click, so that is sent first. If both
            // started the program, the count of one run further down would fail.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        } else {
            press(Qt::Key_Return, everything ? Qt::NoModifier : Qt::ShiftModifier);
        }
        // Started, the search has done its job and the tab shown before is back.
        QVERIFY(!(*m_window).findChild<SearchPanel *>()->isVisible());
        // The tab shown before was the first, and it stays so although the started entry belongs
        // to the second.
        QCOMPARE(WindowDriver::tabs(*m_window)->currentIndex(), 0);
        QCOMPARE(focused(), tabView(*m_window, 0));
    }

    // A started program reports from a process of its own, some time after the key press, so its
    // first run is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, StartTimeout);
    // Waited for in a full start alone; otherwise neither program is meant to run and the wait
    // would end in a timeout.
    if (everything) {
        QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(starter).size(), 1, StartTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(companion).size(), 1, StartTimeout);
    }
    // The waits above end at the first run seen. Without this pause a second start still on its
    // way would go unnoticed by the exact counts below.
    QTest::qWait(SettleTime);
    QCOMPARE(MarkerRuns::read(program).size(), 1);
    // The program runs in its own folder, app, and not in the launcher's working directory.
    QCOMPARE(MarkerRuns::read(program).first().cwd, m_dir->filePath(QStringLiteral("app")));
    QCOMPARE(MarkerRuns::read(starter).size(), everything ? 1 : 0);
    QCOMPARE(MarkerRuns::read(companion).size(), everything ? 1 : 0);
    QVERIFY(MarkerRuns::read(other).isEmpty());
    QByteArray handoff = WorkDirFixture::readFile(m_dir->filePath(QStringLiteral("Virivuz.txt")));
    // Line ends may be CR LF; without the CR one expected text fits both kinds. The stored
    // "DienstA?DienstB" becomes one line per service.
    handoff.replace('\r', QByteArray());
    QCOMPARE(handoff, everything ? QByteArray("DienstA\nDienstB\n") : QByteArray());
    // "Starten" drops the companion that is gone; "Nur das Programm starten" writes nothing.
    QCOMPARE(IniStore::entryValues(tabFile).value(2 - 1),
             everything ? IniStore::joinEntry(QStringLiteral("Prüfprogramm"), program,
                                              QStringLiteral("DienstA?DienstB"), companion)
                        : stored);
}

void TestSearch::editsAsTheMenuDoes_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("Bearbeiten in the menu") << "menu";
    QTest::newRow("Ctrl+E in the search") << "search";
    QTest::newRow("Ctrl+E in the grid") << "grid";
}

// The dialog is filled in by the callback given to m_answerer, so the three ways differ only in
// how they open it. Everything after the branches holds for all of them, apart from the last
// block, which is about the search.
void TestSearch::editsAsTheMenuDoes()
{
    QFETCH(QString, way);
    const Tabs tabs{
        {QStringLiteral("Erster"), entries({"Anderes"})},
        {QStringLiteral("Zweiter"), entries({"Alpha", "Käse", "Gamma"})},
    };
    const bool searching = way == QLatin1String("search");
    openWindow(tabs, searching ? 0 : 1);
    QListView *second = tabView(*m_window, 1);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Zweiter"));
    // The entry's number in the tab is 2 and the list counts from 0, hence 2 - 1. Kept so that the
    // test can tell that changing the name leaves the path alone.
    const QString path = IniStore::splitEntry(IniStore::entryValues(tabFile).value(2 - 1)).path;

    // Declared outside the callback, which fills them by reference while the dialog is open;
    // afterwards the dialog's own fields may be gone.
    QString shownName;
    QString shownId;
    // Set up before the key or click, because the dialog must find its answer waiting when it
    // opens. The old values are read first, then the name is replaced and the dialog is confirmed.
    m_answerer->then([&](QWidget *dialog) {
        shownName = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
        shownId = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_3"))->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Quark"));
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    });
    if (way == QLatin1String("menu")) {
        MenuAnswerer menus(QStringLiteral("Bearbeiten"));
        MenuAnswerer::rightClick(second, MenuAnswerer::iconCenter(second, 1));
        QTRY_COMPARE(menus.menusSeen, 1);
    } else if (way == QLatin1String("grid")) {
        press(Qt::Key_Right);
        press(Qt::Key_E, Qt::ControlModifier);
    } else {
        // Käse is the one name with a k followed by an a or ä, so the search has a single result
        // and Ctrl+E is sure to mean it.
        type(QStringLiteral("kä"));
        QCOMPARE(results(), QStringList{"Käse (Zweiter)"});
        press(Qt::Key_E, Qt::ControlModifier);
    }
    QTRY_COMPARE(m_answerer->seen().size(), 1);

    QCOMPARE(m_answerer->seen().first().objectName, QStringLiteral("ConfAddDialog"));
    QCOMPARE(shownName, QStringLiteral("Käse"));
    // The number counts from 1 within the tab. In the search the entry is result row 0, so "2"
    // shows that the edit was led back to its place in the tab.
    QCOMPARE(shownId, QStringLiteral("2"));
    QCOMPARE(IniStore::entryValues(tabFile).value(2 - 1), IniStore::joinEntry(QStringLiteral("Quark"), path, QString(), QString()));
    QCOMPARE(shownNames(*m_window, 1), (QStringList{"Alpha", "Quark", "Gamma"}));
    if (searching) {
        // The search stays and follows the edit: the new name no longer matches.
        QVERIFY((*m_window).findChild<SearchPanel *>()->isVisible());
        QCOMPARE(searchLine()->text(), QStringLiteral("kä"));
        // "Quark" has its a before the k, so "kä" cannot match it even with ä read as a. The list
        // may follow the edit a moment later, so it is waited for.
        QTRY_COMPARE(results(), QStringList());
        QCOMPARE(WindowDriver::tabs(*m_window)->currentIndex(), 0);
    }
}

void TestSearch::leavingShowsTheTabShownBefore_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("Esc") << "Esc";
    QTest::newRow("line emptied") << "Backspace";
    QTest::newRow("Ctrl+F, then Esc") << "Ctrl+F";
}

// All ways open the search on the middle tab, choose the second result and then leave without
// starting it. Neither the shown tab nor the files may have changed by that.
void TestSearch::leavingShowsTheTabShownBefore()
{
    QFETCH(QString, way);
    const Tabs tabs{
        {QStringLiteral("Eins"), entries({"Alpha", "Beta"})},
        {QStringLiteral("Zwei"), entries({"Gamma", "Delta"})},
        {QStringLiteral("Drei"), entries({"Epsilon"})},
    };
    openWindow(tabs, 1);
    // Taken once the window is up, so anything written while it opens is not put down to the
    // search.
    const QByteArray filesBefore = allFiles();
    // The tab widget keeps its pages in this inner widget; its geometry is the area below the tab
    // bar.
    QStackedWidget *pages = WindowDriver::tabs(*m_window)->findChild<QStackedWidget *>();
    QVERIFY(pages);

    if (way == QLatin1String("Ctrl+F")) {
        press(Qt::Key_F, Qt::ControlModifier);
        // An empty line keeps the search open when it was opened by Ctrl+F. It closes when typed
        // text is deleted to the last letter, as the Backspace row shows.
        QCOMPARE(searchLine()->text(), QString());
        QCOMPARE(focused(), searchLine());
        type(QStringLiteral("ta"));
    } else {
        type(QStringLiteral("ta"));
    }
    QVERIFY((*m_window).findChild<SearchPanel *>()->isVisible());
    // Under the tab bar, over the icons of the tab that was shown.
    QCOMPARE((*m_window).findChild<SearchPanel *>()->geometry(), pages->geometry());
    QCOMPARE(results(), (QStringList{"Beta (Eins)", "Delta (Zwei)"}));
    // The key goes to the search line, which keeps the focus, yet it moves the choice in the list.
    press(Qt::Key_Down);
    QCOMPARE(searchResults()->currentIndex().row(), 1);

    if (way == QLatin1String("Backspace")) {
        // Two letters were typed, so the first Backspace leaves "t" and the search stays; the
        // second empties the line and closes it.
        press(Qt::Key_Backspace);
        QVERIFY((*m_window).findChild<SearchPanel *>()->isVisible());
        press(Qt::Key_Backspace);
    } else {
        press(Qt::Key_Escape);
    }

    QVERIFY(!(*m_window).findChild<SearchPanel *>()->isVisible());
    QCOMPARE(WindowDriver::tabs(*m_window)->currentIndex(), 1);
    QCOMPARE(focused(), tabView(*m_window, 1));
    // The search only reads.
    QCOMPARE(allFiles(), filesBefore);
    // The next letter starts a new search.
    type(QStringLiteral("e"));
    QCOMPARE(searchLine()->text(), QStringLiteral("e"));
    // Epsilon starts with the letter and leads although its tab is last. Beta and Delta hold it
    // further inside and follow in tab order.
    QCOMPARE(results(), (QStringList{"Epsilon (Drei)", "Beta (Eins)", "Delta (Zwei)"}));
}

void TestSearch::arrowsAndEnterInTheGrid()
{
    const QString first = installProgram(QStringLiteral("app/first"));
    const QString second = installProgram(QStringLiteral("app/second"));
    const QString third = installProgram(QStringLiteral("app/third"));
    QStringList stored;
    for (const QString &program : {first, second, third})
        stored << IniStore::joinEntry(QFileInfo(program).fileName(), program, QString(), QString());
    // No tab index is given, so the first tab is shown and its icons have the keyboard.
    openWindow({{QStringLiteral("Werkzeuge"), stored}});
    QListView *view = tabView(*m_window, 0);

    // With the keyboard the view marks its first icon; nothing is chosen yet.
    QCOMPARE(view->currentIndex().row(), 0);
    QCOMPARE(selectedRow(view), -1);
    // Delete removes only what was chosen, so the marked icon stays.
    press(Qt::Key_Delete);
    QCOMPARE(view->model()->rowCount(), 3);
    // Enter means the marked icon.
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(first).size(), 1, StartTimeout);
    // Enter has also chosen the icon it started, which up to then was merely marked.
    QCOMPARE(selectedRow(view), 0);
    press(Qt::Key_Right);
    QCOMPARE(selectedRow(view), 1);
    press(Qt::Key_Right);
    QCOMPARE(selectedRow(view), 2);
    press(Qt::Key_Left);
    QCOMPARE(selectedRow(view), 1);
    // The Enter key of the number pad has a key code of its own, different from Return, and must
    // start the icon as well.
    press(Qt::Key_Enter, Qt::KeypadModifier);

    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(second).size(), 1, StartTimeout);
    QTest::qWait(SettleTime);
    // Still one run: the second Enter started the icon now chosen and not the first one again.
    QCOMPARE(MarkerRuns::read(first).size(), 1);
    QVERIFY(MarkerRuns::read(third).isEmpty());
}

void TestSearch::deleteRemovesAsLoeschenDoes_data()
{
    QTest::addColumn<bool>("key");

    QTest::newRow("Löschen in the menu") << false;
    QTest::newRow("Delete in the grid") << true;
}

// Both ways remove the middle one of three entries, so a wrong row shows at once in the names that
// remain.
void TestSearch::deleteRemovesAsLoeschenDoes()
{
    QFETCH(bool, key);
    const QStringList stored = m_dir->existingEntries(3);
    openWindow({{QStringLiteral("Tools"), stored}});
    QListView *view = tabView(*m_window, 0);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));

    if (key) {
        // Chooses the second icon. Without this step the first would be marked but not chosen, and
        // Delete would do nothing.
        press(Qt::Key_Right);
        press(Qt::Key_Delete);
    } else {
        MenuAnswerer menus(QStringLiteral("Löschen"));
        MenuAnswerer::rightClick(view, MenuAnswerer::iconCenter(view, 1));
        QTRY_COMPARE(menus.menusSeen, 1);
    }

    // Without a question, as "Löschen" does it.
    QTRY_COMPARE(shownNames(*m_window, 0), (QStringList{"P1", "P3"}));
    // The file closes the gap too: the former third entry is now the second, otherwise unchanged.
    QCOMPARE(IniStore::entryValues(tabFile), (QStringList{stored.at(0), stored.at(2)}));
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestSearch::ctrlTabChangesTabs()
{
    const Tabs tabs{
        {QStringLiteral("Eins"), entries({"Alpha"})},
        {QStringLiteral("Zwei"), entries({"Beta"})},
        {QStringLiteral("Drei"), entries({"Gamma"})},
    };
    // Starts on the first tab, from which the steps below are counted.
    openWindow(tabs);

    // One key press and the index of the tab expected after it. The steps build on each other:
    // forward 0, 1, 2 and round to 0, then back round to 2 and on to 1.
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int shown;
    };
    // X11 turns Shift+Tab into Backtab; other platforms may not.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Step &step : steps) {
        press(step.key, step.modifiers);
        QCOMPARE(WindowDriver::tabs(*m_window)->currentIndex(), step.shown);
        // The icons of the tab now shown take the arrow keys.
        QCOMPARE(focused(), tabView(*m_window, step.shown));
    }

    // From the search: it closes and the next tab shows.
    type(QStringLiteral("a"));
    QVERIFY((*m_window).findChild<SearchPanel *>()->isVisible());
    press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(!(*m_window).findChild<SearchPanel *>()->isVisible());
    // The steps ended on tab 1 and the search was opened there, so the next one is 2.
    QCOMPARE(WindowDriver::tabs(*m_window)->currentIndex(), 2);
}

void TestSearch::formerShortcutsStillWork_data()
{
    QTest::addColumn<bool>("searching");
    QTest::addColumn<int>("key");

    // Gives six rows, each of the three keys once with the focus in the icons and once in the
    // search line, where a line edit could take the key for itself.
    for (const bool searching : {false, true}) {
        const char *where = searching ? "in the search" : "in the grid";
        // The cast is needed because the column holds int, and Qt Test insists on the exact type
        // of the column.
        QTest::addRow("Ctrl+M %s", where) << searching << int(Qt::Key_M);
        QTest::addRow("Ctrl+T %s", where) << searching << int(Qt::Key_T);
        QTest::addRow("Ctrl+B %s", where) << searching << int(Qt::Key_B);
    }
}

void TestSearch::formerShortcutsStillWork()
{
    QFETCH(bool, searching);
    QFETCH(int, key);
    openWindow({{QStringLiteral("Eins"), entries({"Alpha"})}, {QStringLiteral("Zwei"), {}}});
    if (searching) {
        type(QStringLiteral("al"));
        QCOMPARE(focused(), searchLine());
    }
    // Ctrl+T opens a dialog that waits for an answer, so the refusal is arranged before the key is
    // pressed.
    if (key == Qt::Key_T)
        m_answerer->rejectDialog();

    press(Qt::Key(key), Qt::ControlModifier);

    switch (key) {
    case Qt::Key_M:
        // The shortcut is seen by the caption: the button now offers to save the order of the
        // tabs.
        QCOMPARE(WindowDriver::button(*m_window, "pushButton_2")->text(), QStringLiteral("&Tabreihenfolge speichern"));
        break;
    case Qt::Key_T:
        QTRY_COMPARE(m_answerer->seen().size(), 1);
        QCOMPARE(m_answerer->seen().first().className, QStringLiteral("QInputDialog"));
        // The dialog was refused, so no third tab may have been added.
        QCOMPARE(WindowDriver::tabs(*m_window)->count(), 2);
        break;
    case Qt::Key_B:
        QVERIFY(!m_window->isVisible());
        break;
    }
}

// Does not use openWindow(), which sets the focus on the icons itself and would hide whether the
// window does so on its own.
void TestSearch::letterTypedAnywhereOpensTheSearch()
{
    m_dir->writeTab(QStringLiteral("Eins"), entries({"VLC media player"}));
    m_dir->writeMainIni({QStringLiteral("Eins")});
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // From the start the icons have the keyboard.
    QCOMPARE(focused(), tabView(*m_window, 0));

    // A letter no child takes, here typed on a button, reaches the window.
    WindowDriver::button(*m_window, "pushButton_4")->setFocus();
    // The button has no use for the letter and ignores it, so Qt passes the event on to the
    // parents, up to the window.
    type(QStringLiteral("v"));
    QVERIFY((*m_window).findChild<SearchPanel *>()->isVisible());
    QCOMPARE(focused(), searchLine());
    QCOMPARE(searchLine()->text(), QStringLiteral("v"));
    QCOMPARE(results(), QStringList{"VLC media player (Eins)"});
}

// The returned programs are in tab order: Anton at 0, Berta at 1, Cäsar at 2. Their files are
// named after the first five letters, so the last path holds an umlaut.
QStringList TestSearch::openEditors()
{
    QStringList programs;
    QStringList stored;
    for (const QString &name : {QStringLiteral("Anton Editor"), QStringLiteral("Berta Editor"),
                                QStringLiteral("Cäsar Editor")}) {
        programs << installProgram(QStringLiteral("app/") + name.left(5).toLower());
        stored << IniStore::joinEntry(name, programs.last(), QString(), QString());
    }
    openWindow({{QStringLiteral("Werkzeuge"), stored}});
    return programs;
}

// Ends once the program has reported, so the next step begins with this start completed.
void TestSearch::startFound(const QString &typed, int row, const QString &program)
{
    // Counted beforehand because one test starts the same program several times; one run more than
    // this is waited for.
    const int runs = MarkerRuns::read(program).size();
    if (typed.isEmpty())
        press(Qt::Key_F, Qt::ControlModifier);
    else
        type(typed);
    QVERIFY(searchLine()->isVisible());
    // The first result is chosen already, so row 2 takes two steps down and row 0 none.
    for (int i = 0; i < row; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), runs + 1, StartTimeout);
}

// Runs the helper program on the same folder and reads the names from its output. A failure comes
// back as a text in the list, since QVERIFY cannot be used here; the comparison in the test then
// shows it with the exit code.
QStringList TestSearch::foundByAnotherLauncher(const QString &query)
{
    QProcess launcher;
    // The helper opens the launcher on its current directory, so this decides which tabs and which
    // history it sees.
    launcher.setWorkingDirectory(m_dir->path());
    // Warnings of the helper go to the test's own error output and stay out of the names read
    // below.
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // An empty query is still passed as an argument. The helper insists on exactly one and
    // otherwise ends with exit code 2.
    launcher.start(QStringLiteral(SEARCH_LISTER), {query});
    if (!launcher.waitForFinished(60000) || launcher.exitCode() != 0)
        return {QStringLiteral("the other launcher failed: %1").arg(launcher.exitCode())};
    // Windows writes its lines with CR LF.
    return QString::fromUtf8(launcher.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// Follows two orders through a series of starts. Typed text puts the entry used most first, while
// the empty search lists started entries alone, the latest first. The counts go from Cäsar 3 to
// Cäsar 3, Berta 1 and at last Cäsar 3, Berta 2.
void TestSearch::usedMostAndLastComeFirst()
{
    const QStringList programs = openEditors();
    const QString anton = QStringLiteral("Anton Editor (Werkzeuge)");
    const QString berta = QStringLiteral("Berta Editor (Werkzeuge)");
    const QString caesar = QStringLiteral("Cäsar Editor (Werkzeuge)");
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Werkzeuge"));
    const QByteArray tabBefore = WorkDirFixture::readFile(tabFile);
    // Nothing started: the order of the tab, and the empty search shows nothing.
    type(QStringLiteral("editor"));
    QCOMPARE(results(), (QStringList{anton, berta, caesar}));
    press(Qt::Key_Escape);
    press(Qt::Key_F, Qt::ControlModifier);
    // The empty search lists what was started before, and so far that is nothing.
    QCOMPARE(results(), QStringList());
    press(Qt::Key_Escape);

    // Three starts of the last one put it first.
    startFound(QStringLiteral("editor"), 2, programs.at(2));
    // The first start has already moved Cäsar to the top, so the next two take row 0 instead of
    // row 2.
    for (int i = 0; i < 2; ++i)
        startFound(QStringLiteral("editor"), 0, programs.at(2));
    type(QStringLiteral("editor"));
    QCOMPARE(results(), (QStringList{caesar, anton, berta}));
    press(Qt::Key_Escape);
    // The starts are counted in a file of their own.
    QCOMPARE(WorkDirFixture::readFile(tabFile), tabBefore);
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("Verlauf.ini"))).isFile());

    // One start of another: the empty search (as the global key opens it)
    // shows it first, so Enter starts it again; typed, more use still wins.
    startFound(QStringLiteral("editor"), 2, programs.at(1));
    // Berta stood at row 2, behind Cäsar and Anton, and has now been started once.
    press(Qt::Key_F, Qt::ControlModifier);
    // Anton is missing because it was never started. Berta leads with one start against three, as
    // her start is the latest.
    QCOMPARE(results(), (QStringList{berta, caesar}));
    press(Qt::Key_Return);
    // Two starts for Berta now, against Cäsar's three, so the typed search below still shows Cäsar
    // first.
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(programs.at(1)).size(), 2, StartTimeout);
    type(QStringLiteral("editor"));
    QCOMPARE(results(), (QStringList{caesar, berta, anton}));
    press(Qt::Key_Escape);

    // The same after a restart, and in a second launcher on the folder.
    m_window.reset();
    // Writes the same tabs and programs again into the same folder. Verlauf.ini is left as it is,
    // so the order that follows comes from the stored counts.
    openEditors();
    type(QStringLiteral("editor"));
    QCOMPARE(results(), (QStringList{caesar, berta, anton}));
    press(Qt::Key_Escape);
    // The helper prints bare names, without the tab in brackets.
    QCOMPARE(foundByAnotherLauncher(QStringLiteral("editor")),
             (QStringList{"Cäsar Editor", "Berta Editor", "Anton Editor"}));
    QCOMPARE(foundByAnotherLauncher(QString()), (QStringList{"Berta Editor", "Cäsar Editor"}));
}

void TestSearch::damagedHistoryRanksAsToday_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("huge") << "huge";
    QTest::newRow("folder in its place") << "folder";
}

// In every row the history cannot be used, and the results must come in plain tab order, with one
// message and no change to the file.
void TestSearch::damagedHistoryRanksAsToday()
{
    QFETCH(QString, kind);

    const QStringList programs = openEditors();
    // Written once the window is up, read when the search opens.
    const QString history = m_dir->filePath(QStringLiteral("Verlauf.ini"));
    // An entry that favours Cäsar with a high count and the present time. If it were taken from
    // the overlong file, Cäsar would come first and the comparison would fail.
    const QByteArray caesarUsed = "1=9|" + QByteArray::number(QDateTime::currentMSecsSinceEpoch())
        + "|9|Werkzeuge|Cäsar Editor|" + programs.at(2).toUtf8() + '\n';
    // Three kinds: "damaged" has words in place of numbers and a line that breaks off, "huge" goes
    // beyond IniFile::MaxBytes by means of one long comment line, and "folder" leaves this empty.
    QByteArray content;
    if (kind == QLatin1String("damaged"))
        content = "[Verlauf]\n1=viel|heute|sehr|Werkzeuge|Cäsar Editor|x\n2=9|9|9|Werkzeuge\n";
    else if (kind == QLatin1String("huge"))
        content = "[Verlauf]\n" + caesarUsed + "; " + QByteArray(int(IniFile::MaxBytes), 'x') + '\n';
    // A folder of that name can be neither read nor replaced like a file.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(history));
    else
        m_dir->touch(QStringLiteral("Verlauf.ini"), content);

    const QStringList asToday{"Anton Editor (Werkzeuge)", "Berta Editor (Werkzeuge)", "Cäsar Editor (Werkzeuge)"};
    // Told once, when the search first reads it.
    const QStringList told = m_answerer->boxesOf([this] { type(QStringLiteral("editor")); });
    // Typing goes on while the history is found unusable, and six letters must still bring a
    // single box.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("Verlauf.ini")), qPrintable(told.first()));
    QCOMPARE(results(), asToday);
    // The box took the focus with it.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // An active window may get its focus widget a moment later, and press() needs one.
    QTRY_VERIFY(focused());
    press(Qt::Key_Escape);
    type(QStringLiteral("editor"));
    QCOMPARE(results(), asToday);
    press(Qt::Key_Escape);
    // Counts the boxes of the whole test: opening the search a second time must not report the
    // same trouble again.
    QCOMPARE(m_answerer->boxTexts().size(), 1);
    // The unusable file is left byte for byte as it was. A folder has no content to compare.
    if (kind != QLatin1String("folder"))
        QCOMPARE(WorkDirFixture::readFile(history), content);
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc code, necessary because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
