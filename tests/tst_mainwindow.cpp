/*
 * Checks what MainWindow shows and writes at its start, and how it looks and reacts afterwards.
 * Most tests prepare main.ini and tab files, build the window and compare its views with the
 * entries written. Models are built on the thread pool and programs are looked up after their
 * tiles appear, so results that arrive late are awaited with the QTRY macros. The painting tests
 * render the same widgets twice, once by the launcher's own drawing and once by Qt's, and compare
 * the pictures. The last test starts the built program as a process of its own.
 */
#include "inistore.h"
#include "launchertestcase.h"
#include "edithistory.h"
#include "mainwindow.h"
#include "programitem.h"
#include "programitemdelegate.h"
#include "volumeprober.h"
#include "launchertabbar.h"
#include "launchertabs.h"
#include "tabmodelloader.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

class TestMainWindow : public LauncherTestCase
{
    Q_OBJECT

private slots:
    // Runs after each test, when the window, a local of the test, is already gone. A modal dialog
    // that is still active now was left open by the test and would block the next one.
    void cleanup() override
    {
        LauncherTestCase::cleanup();
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
    }

    void firstStartWritesDefaultTabs();
    void formWidgets_data();
    void formWidgets();
    void shellAroundTheTabs();
    void tabViewSettings();
    void tilesTakeTheirCellsWidth();
    void tilesArePaintedAsTheStylePaintsThem();
    void closeMarksLookAsTheStyleSheetDrewThem();
    void tabsInKeyOrderWithEmptyGaps();
    void tenEntriesInOrder();
    void startUpPrunesVanishedPrograms();
    void tabsNotShownAreFilledOnceTheWindowIsPainted();
    void intactTabFileIsNotRewritten();
    void modelsBelongToGuiThread();
    void startUpWithBusyPoolDoesNotDeadlock();
    void layoutFollowsWindowSize();
    void minimumSize();
    void ctrlBClosesWindow();
    void programCreatesFilesInItsWorkingDirectory();
};

void TestMainWindow::firstStartWritesDefaultTabs()
{
    MainWindow w;
    // The constructor alone writes main.ini; the window has not been shown yet.
    QVERIFY(QFile::exists(m_dir->filePath("main.ini")));
    QCOMPARE(tabTitles(w), IniStore::defaultTabNames());
    QSettings settings(m_dir->filePath("main.ini"), QSettings::IniFormat);
    // There is no Size group, as a start stores just the tabs.
    QCOMPARE(settings.childGroups(), (QStringList{"Path", "TabControl"}));
    for (int i = 0; i < WindowDriver::tabs(w)->count(); ++i)
        QCOMPARE(tabView(w, i)->model()->rowCount(), 0);
    // The default tabs are listed with their paths, but no tab file is created for them.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"main.ini"});
    QCOMPARE(w.size(), QSize(800, 433));
    QCOMPARE(WindowDriver::tabs(w)->currentIndex(), 0);
}

void TestMainWindow::formWidgets_data()
{
    // The first column is the object name by which the test finds the button; the row names only
    // label the output.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    const QString noTip;
    // The ampersand belongs to the compared text: it marks the letter that works as the button's
    // Alt shortcut.
    QTest::newRow("Beenden") << "pushButton" << "&Beenden" << noTip;
    QTest::newRow("order") << "pushButton_2" << "&Tabreihenfolge ändern" << noTip;
    QTest::newRow("mode") << "pushButton_3" << "Normaler &Modus"
                          << "Im normalen Modus werden Programme direkt hinzugefügt.\n"
                             "Im Expertenmodus öffnet sich bei jedem hinzugefügten\n"
                             "Programm der Dialog „Hinzufügen/Ändern“.";
    QTest::newRow("add") << "pushButton_4" << "&Hinzufügen" << "Fügt ein neues Programm ein.";
    QTest::newRow("standard") << "pushButton_5" << "&Standard"
                              << "Stellt die Standard-Tabs oder die Standardgröße des Fensters wieder her.\n"
                                 "Beides lässt sich mit „Rückgängig“ zurücknehmen.";
    QTest::newRow("info") << "pushButton_6" << "&Info" << noTip;
}

void TestMainWindow::formWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    MainWindow w;
    // Geometry and visibility mean something only after the layout has run, so the window must be
    // on the screen first.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *button = w.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->toolTip(), toolTip);
    QVERIFY(!button->isCheckable());
    // In the strip above the tabs, whole, and clear of its neighbours.
    auto *strip = w.findChild<QWidget *>("widget");
    QCOMPARE(button->parentWidget(), strip);
    QVERIFY(button->isVisible());
    // The geometry of a child is given in its parent's coordinates, so it can be held directly
    // against the strip's rect. A button cut off at an edge fails here.
    QVERIFY(strip->rect().contains(button->geometry()));
    QVERIFY(button->geometry().bottom() < WindowDriver::tabs(w)->mapTo(&w, QPoint(0, 0)).y());
    for (QPushButton *other : strip->findChildren<QPushButton *>()) {
        if (other != button)
            QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
    }
}

void TestMainWindow::shellAroundTheTabs()
{
    MainWindow w;
    QCOMPARE(w.objectName(), QString("MainWindow"));
    QCOMPARE(w.windowTitle(), QString("MirvoZerivurad"));
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(w.acceptDrops());

    LauncherTabs *tabs = WindowDriver::tabs(w);
    // QCOMPARE wants the same type on both sides, hence the cast to QWidget.
    QCOMPARE(tabs->cornerWidget(Qt::TopLeftCorner), static_cast<QWidget *>(WindowDriver::addTabButton(w)));
    QCOMPARE(WindowDriver::addTabButton(w)->text(), QString("+"));
    // Every tab carries its close mark.
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY(qobject_cast<QAbstractButton *>(tabs->tabBar()->tabButton(i, QTabBar::RightSide)));

    QMenu *menu = WindowDriver::button(w, "pushButton_5")->menu();
    QVERIFY(menu);
    QStringList items;
    for (const QAction *action : menu->actions())
        items << action->text();
    QCOMPARE(items, QStringList({"Rückgängig", "Wiederholen", "", "Standard-Tabs", "Standardgröße",
                                 "Programme übernehmen …", "Wiederherstellen …", "Einstellungen …"}));

    QStringList keys;
    for (QShortcut *s : w.findChildren<QShortcut *>()) {
        // With the window context a key works wherever the focus is inside the window, but not in
        // a dialog of its own.
        QCOMPARE(s->context(), Qt::WindowShortcut);
        keys << s->key().toString();
    }
    // The children come in the order they were created, so both lists are kept sorted. A new
    // shortcut has to be added below at its sorted place, as "Ctrl+F4" stands after "Ctrl+F".
    keys.sort();
    // The three of the form, the search's, the tab change's, and the keys
    // other programs use (closing, renaming, help, the end).
    QCOMPARE(keys, (QStringList{"Ctrl+B", "Ctrl+F", "Ctrl+F4", "Ctrl+M", "Ctrl+Q", "Ctrl+Shift+Backtab",
                                "Ctrl+Shift+Tab", "Ctrl+T", "Ctrl+Tab", "Ctrl+W", "F1", "F2"}));
    // Undo and redo are the window's through the actions of the menu.
    for (QAction *action : {w.findChild<EditHistory *>()->undoAction(), w.findChild<EditHistory *>()->redoAction()}) {
        // An action answers its shortcut only through a widget it was added to. The menu is closed
        // most of the time, so the window has to carry the action as well.
        QVERIFY(w.actions().contains(action));
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        keys.clear();
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString();
        // Undo has one key and redo has two, and their order counts, since the first one is the
        // one a menu displays.
        QCOMPARE(keys, action == w.findChild<EditHistory *>()->undoAction() ? QStringList{"Ctrl+Z"}
                                                              : QStringList({"Ctrl+Y", "Ctrl+Shift+Z"}));
    }
}

void TestMainWindow::tilesTakeTheirCellsWidth()
{
    // Names of one line in a Latin script, short, long (elided), with
    // umlauts; and names the style must measure: two lines, other scripts.
    const QStringList latin{"A", "Ein sehr langer Programmname mit vielen Wörtern", "Übersetzer Ärger", "xy"};
    const QStringList measured{QStringLiteral("Zeile\u2028zwei"), QStringLiteral("漢字プログラム"), "Ωμέγα"};
    QStringList entries;
    // The number comes from the entries collected so far, giving p0.exe to p6.exe. The names under
    // test thus stay out of the file names.
    for (const QString &name : latin + measured)
        entries << name + "|" + m_dir->touch(QStringLiteral("p%1.exe").arg(entries.size())) + "||";
    m_dir->writeMainIni({"T"});
    m_dir->writeTab("T", entries);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QListView *view = tabView(w, 0);
    // Reads the sizes from the view as it is now, so the same lambda serves before and after the
    // change of delegate.
    const auto tileSizes = [view] {
        QList<QSize> sizes;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            sizes << view->visualRect(view->model()->index(row, 0)).size();
        return sizes;
    };
    const QList<QSize> ours = tileSizes();
    // The same tiles as the style alone sizes them.
    QStyledItemDelegate plain;
    QAbstractItemDelegate *own = view->itemDelegate();
    view->setItemDelegate(&plain);
    // The view lays its items out lazily. Without forcing it here the rectangles could still be
    // those of the launcher's delegate.
    view->doItemsLayout();
    const QList<QSize> styled = tileSizes();
    // The view does not own a delegate it is given, and plain is destroyed before the window. The
    // old one must be back by then.
    view->setItemDelegate(own);
    for (int row = 0; row < latin.size(); ++row) {
        // Latin names take the full cell width of 75 whatever their length, so "A" and the long
        // elided name get equally wide tiles; only the height has to match the style's.
        QCOMPARE(ours.at(row).width(), view->gridSize().width());
        QCOMPARE(ours.at(row).height(), styled.at(row).height());
    }
    // Rows 4 to 6 are the measured names, and there both sides must equal the style's.
    for (int row = latin.size(); row < ours.size(); ++row)
        QCOMPARE(ours.at(row), styled.at(row));
}

namespace {
// The tiles as the style alone paints them, greyed as the launcher greys them.
class StylePaintedTiles : public ProgramItemDelegate
{
public:
    using ProgramItemDelegate::ProgramItemDelegate;
    // Skips the paint of ProgramItemDelegate and calls the one of its Qt base class. Everything
    // else is still inherited from ProgramItemDelegate, so the two pictures can differ only by the
    // painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
    }
};
} // namespace

void TestMainWindow::tilesArePaintedAsTheStylePaintsThem()
{
    // Plain, greyed, selected and current tiles; short, long (elided), wide
    // and umlauted names; names on two lines and in other scripts.
    const QStringList names{"A", "Ein sehr langer Programmname mit vielen Wörtern", "Übersetzer Ärger", "xy",
                            "WWWWWWWWWWW", "Mitte", QStringLiteral("Zeile\u2028zwei"), QStringLiteral("漢字プログラム"),
                            "Ωμέγα", "Grau", "Auch grau mit langem Namen"};
    QStringList entries;
    for (const QString &name : names)
        entries << name + "|" + m_dir->touch(QStringLiteral("p%1.exe").arg(entries.size())) + "||";
    m_dir->writeMainIni({"T"});
    m_dir->writeTab("T", entries);
    MainWindow w;
    // Eleven cells of 75 pixels need 825, which this width is meant to hold. A tile outside the
    // viewport would be missing from the grabbed picture and so not be compared.
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QListView *view = tabView(w, 0);
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    // The programs of rows 9 and 10 do exist, so the state that greys a tile is set in the model
    // by hand.
    for (int row : {9, 10})
        model->item(row)->setData(int(ProgramReach::Unreachable), ProgramItem::ReachRole);
    // The current tile comes first, because setting it can clear the selection. In the other order
    // row 3 might lose its selection again.
    view->setCurrentIndex(model->index(5, 0));
    view->selectionModel()->select(model->index(3, 0), QItemSelectionModel::Select);
    // grab renders at once into a picture, with no need to wait for a paint event.
    const QImage ours = view->viewport()->grab().toImage();
    StylePaintedTiles styled;
    QAbstractItemDelegate *own = view->itemDelegate();
    view->setItemDelegate(&styled);
    const QImage theirs = view->viewport()->grab().toImage();
    view->setItemDelegate(own);
    QCOMPARE(ours.size(), theirs.size());
    // Tile by tile first, so that a failure names the program whose tile differs. The comparison
    // of the whole picture afterwards covers the space between the tiles.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QRect tile = view->visualRect(model->index(row, 0));
        QVERIFY2(ours.copy(tile) == theirs.copy(tile), qPrintable(names.at(row)));
    }
    QVERIFY(ours == theirs);
    // The greyed tiles are the style's disabled ones, not its plain ones.
    QStyledItemDelegate plain;
    view->setItemDelegate(&plain);
    // The same view painted without the launcher's greying, as the counterpart for the check
    // below.
    const QImage ungreyed = view->viewport()->grab().toImage();
    view->setItemDelegate(own);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QRect tile = view->visualRect(model->index(row, 0));
        // Exactly rows 9 and 10 must differ from the plain picture. This rules out that the
        // earlier comparison passed because neither side greyed anything.
        QCOMPARE(ours.copy(tile) != ungreyed.copy(tile), row == 9 || row == 10);
    }
}

void TestMainWindow::closeMarksLookAsTheStyleSheetDrewThem()
{
    // The bar's close marks were Qt's close buttons under this style sheet.
    QTabBar before;
    before.setStyleSheet("QTabBar::close-button {image: url(:/Bilder/CloseButton.png)} "
                         "QTabBar::close-button:hover {image: url(:/Bilder/CloseButtonhover.png)}");
    before.setTabsClosable(true);
    LauncherTabBar now;
    // Both bars get the same titles, current tab and size, otherwise a comparison pixel by pixel
    // would say nothing about the marks. The cast gives the list a single element type.
    for (QTabBar *bar : {&before, static_cast<QTabBar *>(&now)}) {
        for (const QString &title : QStringList{"Internet", "Übersetzer", "Ωμέγα", "Tools"})
            bar->addTab(title);
        bar->setCurrentIndex(1);
        // Neither bar sits in a layout, so each must be given its size here.
        bar->resize(bar->sizeHint());
    }
    const auto mark = [](QTabBar &bar, int index) {
        return qobject_cast<QAbstractButton *>(bar.tabButton(index, QTabBar::RightSide));
    };
    for (int i = 0; i < now.count(); ++i) {
        QVERIFY(mark(now, i));
        QCOMPARE(mark(now, i)->geometry(), mark(before, i)->geometry());
        QCOMPARE(mark(now, i)->toolTip(), mark(before, i)->toolTip());
        QCOMPARE(mark(now, i)->cursor().shape(), mark(before, i)->cursor().shape());
        QCOMPARE(mark(now, i)->focusPolicy(), mark(before, i)->focusPolicy());
    }
    // Kept as the state without a pointer; the lit picture is later compared with it as well as
    // with the old bar.
    const QImage unlit = now.grab().toImage();
    QCOMPARE(unlit, before.grab().toImage());
    // The tab under the pointer is drawn as such, as under the sheet.
    QCOMPARE(now.testAttribute(Qt::WA_Hover), before.testAttribute(Qt::WA_Hover));
    QCOMPARE(now.hasMouseTracking(), before.hasMouseTracking());
    // Under the pointer the lit picture; a greyed mark never lights up.
    for (QTabBar *bar : {&before, static_cast<QTabBar *>(&now)}) {
        // The attribute is set directly in place of moving a pointer, so the result does not
        // depend on where the real one is. Mark 2 stays enabled, mark 3 is under the pointer and
        // disabled.
        mark(*bar, 2)->setAttribute(Qt::WA_UnderMouse);
        mark(*bar, 3)->setAttribute(Qt::WA_UnderMouse);
        mark(*bar, 3)->setEnabled(false);
    }
    const QImage lit = now.grab().toImage();
    QCOMPARE(lit, before.grab().toImage());
    const QRect litMark = mark(now, 2)->geometry();
    // Both bars could also agree by not lighting up at all, so the lit mark has to differ from its
    // own earlier picture.
    QVERIFY(lit.copy(litMark) != unlit.copy(litMark));
    const QRect greyedMark = mark(now, 3)->geometry();
    QCOMPARE(lit.copy(greyedMark), unlit.copy(greyedMark));

    // A click asks for the tab it sits on.
    QSignalSpy asked(&now, &QTabBar::tabCloseRequested);
    // The order becomes Übersetzer, Ωμέγα, Internet, Tools, and the mark now at index 2 was made
    // for index 0. The click must report 2, so the index has to be found at the click and not
    // remembered from the time the mark was made.
    now.moveTab(0, 2);
    mark(now, 2)->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toInt(), 2);
}

void TestMainWindow::tabViewSettings()
{
    MainWindow w;
    QListView *view = tabView(w, 0);
    QVERIFY(view);
    // Neither a double click nor a key may open Qt's editor inside the tile.
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The stored tabs' pages have the narrow scroll bar.
    QCOMPARE(view->verticalScrollBar()->sizeHint().width(), 15);
    // With this policy the view emits a signal with the position, and the menu is left to whoever
    // is connected.
    QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(view->movement(), QListView::Static);
    QCOMPARE(view->viewMode(), QListView::IconMode);
    QCOMPARE(view->resizeMode(), QListView::Adjust);
    QCOMPARE(view->flow(), QListView::LeftToRight);
    QCOMPARE(view->gridSize(), QSize(75, 75));
    // Other code here casts the model to this type to reach its items.
    QVERIFY(qobject_cast<QStandardItemModel *>(view->model()));
}

void TestMainWindow::tabsInKeyOrderWithEmptyGaps()
{
    const QString prog = m_dir->touch("prog.exe");
    m_dir->writeTab("Erster", {"Eins|" + prog + "||"});
    m_dir->writeTab("Dritter", {"Drei|" + prog + "||", "Vier|" + prog + "||"});
    {
        // The keys are written as 03, 01, 02, 04, so the order of writing cannot be mistaken for
        // the order of the keys.
        QSettings settings(IniStore::mainIniPath(), QSettings::IniFormat);
        settings.setValue("TabControl/03", "Dritter");
        settings.setValue("TabControl/01", "Erster");
        settings.setValue("TabControl/02", "OhnePfad");  // no Path key
        settings.setValue("TabControl/04", "OhneDatei"); // Path names no file
        settings.setValue("Path/Erster", IniStore::tabFilePath("Erster"));
        settings.setValue("Path/Dritter", IniStore::tabFilePath("Dritter"));
        settings.setValue("Path/OhneDatei", IniStore::tabFilePath("OhneDatei"));
    }
    MainWindow w;
    // The order is that of the key numbers. A tab without a usable file keeps its place and is
    // just empty, so the tabs after it do not move up.
    QCOMPARE(tabTitles(w), (QStringList{"Erster", "OhnePfad", "Dritter", "OhneDatei"}));
    QCOMPARE(shownNames(tabView(w, 0)), QStringList{"Eins"});
    QCOMPARE(shownNames(tabView(w, 1)), QStringList{});
    QCOMPARE(shownNames(tabView(w, 2)), (QStringList{"Drei", "Vier"}));
    QCOMPARE(shownNames(tabView(w, 3)), QStringList{});
    // Looking for a missing tab file must not create it.
    QVERIFY(!QFile::exists(IniStore::tabFilePath("OhneDatei")));
}

void TestMainWindow::tenEntriesInOrder()
{
    QStringList entries;
    QStringList names;
    // Ten entries reach a number with two digits. Sorted as text "Programm 10" would come right
    // after "Programm 1", but it has to stay last.
    for (int i = 1; i <= 10; ++i) {
        names << QStringLiteral("Programm %1").arg(i);
        entries << names.last() + "|" + m_dir->touch(QStringLiteral("p%1.exe").arg(i)) + "||";
    }
    m_dir->writeMainIni({"Zehn"});
    m_dir->writeTab("Zehn", entries);
    MainWindow w;
    QListView *view = tabView(w, 0);
    QCOMPARE(shownNames(view), names);
    for (int r = 0; r < 10; ++r) {
        const QModelIndex index = view->model()->index(r, 0);
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), names.at(r));
        QVERIFY(!index.data(Qt::DecorationRole).value<QIcon>().isNull());
    }
}

void TestMainWindow::startUpPrunesVanishedPrograms()
{
    QStringList entries;
    for (int i = 1; i <= 5; ++i) {
        const QString file = QStringLiteral("p%1.exe").arg(i);
        // Entries 2 and 4 get a path without a file, the others a file that is really created.
        const QString path = (i == 2 || i == 4) ? m_dir->filePath(file) : m_dir->touch(file);
        entries << QStringLiteral("P%1|%2||").arg(i).arg(path);
    }
    m_dir->writeMainIni({"Eins", "Zwei"});
    const QString tab = m_dir->writeTab("Eins", entries);
    // A tab not shown at the start, filled later: a program gone from the
    // shown tab goes from it too, however late it is filled.
    const QString present = QStringLiteral("Da|%1||").arg(m_dir->filePath("p1.exe"));
    m_dir->writeTab("Zwei", {"Weg|" + m_dir->filePath("gone.exe") + "||",
                             QStringLiteral("Auch weg|%1||").arg(m_dir->filePath("p2.exe")), present});
    MainWindow w;
    // The window waits for no program: the tiles come first, and what is
    // gone leaves its file and its tab when its program has answered.
    QTRY_COMPARE(shownNames(tabView(w, 0)), (QStringList{"P1", "P3", "P5"}));
    // Read without waiting: as soon as the tab shows P1, P3 and P5, its file must already hold
    // these three entries, each as it was written.
    QCOMPARE(IniStore::entryValues(tab), (QStringList{entries[0], entries[2], entries[4]}));
    // Two of the three programs are missing, one known to this tab alone and one shared with the
    // first tab. Only "Da" remains.
    QTRY_COMPARE(shownNames(tabView(w, 1)), QStringList{"Da"});
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath("Zwei")), QStringList{present});
}

void TestMainWindow::tabsNotShownAreFilledOnceTheWindowIsPainted()
{
    m_dir->writeMainIni({"Eins", "Zwei", "Drei"});
    m_dir->writeTab("Eins", {"A|" + m_dir->touch("a.exe") + "||"});
    m_dir->writeTab("Zwei", {"B|" + m_dir->touch("b.exe") + "||"});
    // The second entry repeats the program of the first tab, so one program has tiles in two tabs
    // and both must get their answer.
    m_dir->writeTab("Drei", {"C|" + m_dir->touch("c.exe") + "||", "A|" + m_dir->filePath("a.exe") + "||"});
    MainWindow w;
    LauncherTabs *tabs = WindowDriver::tabs(w);
    // findChild only looks and creates nothing, so a null result means that the page has no grid
    // yet.
    const auto grid = [tabs](int index) { return tabs->widget(index)->findChild<QListView *>(); };
    // Only the tab shown has its grid before the window is on the screen.
    QCOMPARE(tabs->tabNames(), (QStringList{"Eins", "Zwei", "Drei"}));
    QVERIFY(grid(0));
    QVERIFY(!grid(1));
    QVERIFY(!grid(2));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Nobody asks for them: they are filled in tab order after the first paint.
    QTRY_VERIFY(grid(1) && grid(2));
    QCOMPARE(shownNames(grid(1)), QStringList{"B"});
    QCOMPARE(shownNames(grid(2)), (QStringList{"C", "A"}));
    // Their programs are looked up like those of the tab shown.
    for (int index : {1, 2}) {
        const QAbstractItemModel *model = grid(index)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            QTRY_COMPARE(ProgramReach(model->index(row, 0).data(ProgramItem::ReachRole).toInt()),
                         ProgramReach::Present);
    }
    // A tile of a tab filled late names its entry as any other.
    tabs->setCurrentIndex(2);
    grid(2)->setCurrentIndex(grid(2)->model()->index(1, 0));
    const EntryRef selected = tabs->selectedEntry();
    QCOMPARE(selected.tabName, QStringLiteral("Drei"));
    // Row 1 of the model is position 2, because entries are counted from 1.
    QCOMPARE(selected.position, 2);
    // Joining the parts again must give the very line that was written to the tab file.
    QCOMPARE(IniStore::joinEntry(selected.entry), "A|" + m_dir->filePath("a.exe") + "||");
}

void TestMainWindow::intactTabFileIsNotRewritten()
{
    m_dir->writeMainIni({"Heil"});
    const QString tab = m_dir->writeTab("Heil", {"A|" + m_dir->touch("a.exe") + "||",
                                                 "B|" + m_dir->touch("b c/b.exe") + "|S|"});
    const QByteArray before = WorkDirFixture::readFile(tab);
    const QDateTime modified = QFileInfo(tab).lastModified();
    // Gives the clock time to move on, so that a rewrite would leave a later time stamp than the
    // one just read.
    QTest::qWait(20);
    MainWindow w;
    QCOMPARE(shownNames(tabView(w, 0)), (QStringList{"A", "B"}));
    QCOMPARE(WorkDirFixture::readFile(tab), before);
    // The bytes alone would not reveal a file written again with the same content; the time stamp
    // does.
    QCOMPARE(QFileInfo(tab).lastModified(), modified);
}

void TestMainWindow::modelsBelongToGuiThread()
{
    // Models are built on the pool; the views that show and free them live
    // on the GUI thread.
    m_dir->writeMainIni({"T"});
    const QString tab = m_dir->writeTab("T", {"A|" + m_dir->touch("a.exe") + "||"});
    MainWindow w;
    QCOMPARE(tabView(w, 0)->model()->thread(), QThread::currentThread());
    TabModelLoader loader;
    // The caller owns the loaded model, so it goes into a unique_ptr. It arrives complete, as the
    // row count is checked without any wait.
    std::unique_ptr<QStandardItemModel> model(loader.load(tab));
    // A QObject belongs to the thread that creates it until it is moved. A model left with a pool
    // thread could not be safely used or deleted by the views.
    QCOMPARE(model->thread(), QThread::currentThread());
    QCOMPARE(model->rowCount(), 1);
}

void TestMainWindow::startUpWithBusyPoolDoesNotDeadlock()
{
    QStringList entries;
    for (int i = 1; i <= 4; ++i)
        entries << QStringLiteral("P%1|%2||").arg(i).arg(m_dir->touch(QStringLiteral("p%1.exe").arg(i)));
    m_dir->writeMainIni({"A", "B", "C"});
    for (const char *t : {"A", "B", "C"})
        m_dir->writeTab(t, entries);

    // With a single pool thread, a task building a tab's model that waits
    // for the tasks building its tiles holds the only thread: the waits must run the
    // queued tasks themselves instead of blocking forever.
    QThreadPool *pool = QThreadPool::globalInstance();
    // The global pool is shared by the whole process, so its limit is remembered and put back for
    // the tests that follow.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    {
        MainWindow w;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shownNames(tabView(w, i)), (QStringList{"P1", "P2", "P3", "P4"}));
    }
    pool->setMaxThreadCount(threads);
}

void TestMainWindow::layoutFollowsWindowSize()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *strip = w.findChild<QWidget *>("widget");
    LauncherTabs *tabs = WindowDriver::tabs(w);
    // Taken at the initial 800 x 433, which is the base for the growth computed below.
    const QSize tabsBefore = tabs->size();
    w.resize(1000, 600);
    QTRY_COMPARE(w.size(), QSize(1000, 600));
    // The strip spans the window; the tabs grow with it and stay inside.
    QCOMPARE(strip->width(), 1000);
    // The window grows by 200 in width and 167 in height, and the tabs must take up all of it. The
    // strip therefore keeps its height.
    QCOMPARE(tabs->size(), tabsBefore + QSize(1000, 600) - QSize(800, 433));
    QVERIFY(w.rect().contains(QRect(tabs->mapTo(&w, QPoint(0, 0)), tabs->size())));
}

void TestMainWindow::minimumSize()
{
    MainWindow w;
    QCOMPARE(w.minimumSize(), QSize(600, 300));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Both sides lie below the minimum, and the window has to end at 600 x 300, not stay at its
    // initial 800 x 433.
    w.resize(200, 100);
    // Leaves the window system time to answer, so a size it changes afterwards would still be
    // noticed.
    QTest::qWait(50);
    QCOMPARE(w.size(), QSize(600, 300));
}

void TestMainWindow::ctrlBClosesWindow()
{
    MainWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    // Closing hides the window but the object is a local and lives on, so its visibility can still
    // be asked.
    QTRY_VERIFY(!w.isVisible());
}

void TestMainWindow::programCreatesFilesInItsWorkingDirectory()
{
    // The program is expected in the same folder as this test; if it has not been built, the test
    // is skipped and does not fail.
    const QString program = QCoreApplication::applicationDirPath() + "/Zerivurad";
    if (!QFileInfo(program).isExecutable())
        QSKIP("the launcher program is not built beside the tests");
    // The folder name contains a space, which the program must cope with in its working directory.
    const QString other = m_dir->filePath("anderer Ordner");
    QDir().mkpath(other);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the child process run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(other);
    process.start(program, QStringList());
    QVERIFY(process.waitForStarted());
    // The file appears once the child has got through its start, which can be slow on a busy
    // machine, hence the long limit.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(other + "/main.ini"), 10000);
    QVERIFY(!QFile::exists(m_dir->filePath("main.ini")));
    QTest::qWait(1300); // past the hand-over from splash screen to window
    // Still running means that the start neither crashed nor ended by itself after writing
    // main.ini.
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    // The process must have ended before its file is read and before the QProcess object is
    // destroyed.
    process.waitForFinished();
    QCOMPARE(IniStore::tabNames(other + "/main.ini"), IniStore::defaultTabNames());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
