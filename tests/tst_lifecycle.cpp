/*
 * Drives a real MainWindow through start, closing and the "Standard-Tabs" and "Standardgröße"
 * actions, and checks the widgets and the ini files against each other. The usual path is to write
 * main.ini and tab files into the fixture's working directory, construct the window, act on it,
 * and read the files back. The ini files must be complete before the window is constructed,
 * because tabs and size are taken from them at that moment. Some tests then build a second window
 * in the same directory to see that what the first one stored is what the next start shows.
 */
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "programitem.h"
#include "volumeprober.h"
#include "windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace WindowDriver;

namespace {
// Every tab shows the twelve defaults in order, and none has an entry.
void verifyTwelveEmptyDefaultTabs(const MainWindow &w)
{
    // Comparing the titles first also settles the number of tabs, so the loop below may take its
    // bound from the widget.
    QCOMPARE(tabTitles(w), IniStore::defaultTabNames());
    for (int i = 0; i < WindowDriver::tabs(w)->count(); ++i)
        QVERIFY(shownNames(w, i).isEmpty());
}

// Finds the entry by its exact visible text, so a renamed menu entry gives nullptr here. Callers
// trigger the action directly, which runs it without opening the menu and its blocking event loop.
QAction *standardAction(const MainWindow &w, const QString &text)
{
    const QList<QAction *> actions = WindowDriver::button(w, "pushButton_5")->menu()->actions();
    for (QAction *action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

// A missing key gives an invalid QVariant, which lets a test tell a size never stored from a
// stored 0. An ini file keeps numbers as text, so callers convert with toInt or toString.
QVariant sizeValue(const QString &key)
{
    return QSettings(IniStore::mainIniPath(), QSettings::IniFormat).value(QStringLiteral("Size/") + key);
}

// An invalid QVariant leaves its key out. With only a height the file has half a size, with
// neither it gets no Size group from here. The local QSettings writes the file when it goes out of
// scope, so it is on disk before the caller builds its window.
void writeSize(const QVariant &width, const QVariant &height)
{
    QSettings settings(IniStore::mainIniPath(), QSettings::IniFormat);
    if (width.isValid())
        settings.setValue(QStringLiteral("Size/width"), width);
    if (height.isValid())
        settings.setValue(QStringLiteral("Size/height"), height);
}

// Runs `answer` on the popup menu that the next blocking call opens.
void answerPopup(std::function<void(QMenu *)> answer)
{
    // Allocated on the heap because this function returns before the popup exists. The timer then
    // fires inside the event loop that the open menu runs, and looks every 10 ms until a visible
    // menu is there.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped before the answer, so that the same menu is not answered twice. The timer is
        // still emitting its signal here, therefore deleteLater and not delete.
        timer->stop();
        timer->deleteLater();
        answer(menu);
    });
    timer->start();
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and the test of the same name runs once for each of its rows.
class TestLifecycle : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void standardSizeFromMenu();
    void closingStoresSize_data();
    void closingStoresSize();
    void storedSizeAtStart_data();
    void storedSizeAtStart();
    void resetToStandard();
    void standardButtonOnlyOpensMenu_data();
    void standardButtonOnlyOpensMenu();
    void resetWithHandEditedMainIni_data();
    void resetWithHandEditedMainIni();
    void resetDeletesOnlyTabFilesInWorkingDirectory();
    void tabsAfterAResetAreNotPruned();

private:
    // Internet, Tools and the user tab Meine, each with one existing program.
    void writeThreeTabsWithEntries();
};

void TestLifecycle::writeThreeTabsWithEntries()
{
    // All three entries name the same program, and it must really exist: the start-up removes
    // entries whose program has vanished, and the tests count on one tile per tab.
    const QString program = m_dir->touch("prog.exe");
    m_dir->writeMainIni({"Internet", "Tools", "Meine"});
    for (const QString &tab : {QString("Internet"), QString("Tools"), QString("Meine")})
        m_dir->writeTab(tab, {IniStore::joinEntry(tab + "prog", program, "", "")});
}

void TestLifecycle::standardSizeFromMenu()
{
    // The window is never shown, so resize takes effect at once and the sizes can be compared
    // without waiting.
    MainWindow w;
    w.resize(1000, 600);
    QAction *action = standardAction(w, "Standardgröße");
    QVERIFY(action);
    action->trigger();
    QCOMPARE(w.size(), QSize(800, 433));
    // Both keys are in main.ini while the window is still open: the action stores the size itself
    // and does not leave that to closing.
    QCOMPARE(sizeValue("width").toString(), QString("800"));
    QCOMPARE(sizeValue("height").toString(), QString("433"));
}

// Three ways to end the window that must store the same size: closing it directly, the shortcut
// and the button.
void TestLifecycle::closingStoresSize_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("title bar") << "close";
    QTest::newRow("Ctrl+B") << "ctrlB";
    QTest::newRow("Beenden") << "beenden";
}

void TestLifecycle::closingStoresSize()
{
    QFETCH(QString, how);
    {
        MainWindow w;
        w.show();
        // A window shortcut is delivered only in the active window, so the Ctrl+B row depends on
        // this and on the wait below.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.resize(760, 560);
        QTRY_COMPARE(w.size(), QSize(760, 560));
        // Resizing alone stores nothing. Without this check the values read after closing could
        // have been written earlier.
        QVERIFY(!sizeValue("width").isValid());

        if (how == "close")
            QVERIFY(w.close());
        else if (how == "ctrlB")
            QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
        else
            WindowDriver::button(w, "pushButton")->click();

        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(sizeValue("width").toInt(), 760);
        QCOMPARE(sizeValue("height").toInt(), 560);
    }
    // The first window is destroyed by the end of the block above, so this one can know 760 x 560
    // only from main.ini.
    MainWindow next;
    QCOMPARE(next.size(), QSize(760, 560));
}

void TestLifecycle::storedSizeAtStart_data()
{
    // The columns are QVariant so that a row can hold a number, a text or nothing at all for
    // either key.
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<QSize>("expected");
    const QSize standard(800, 433);
    // Taken from the screen of this run, as the limit differs between machines and platform
    // plugins.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QTest::newRow("stored size") << QVariant(760) << QVariant(560) << QSize(760, 560);
    // A window larger than the screen could not paint; it gets the screen.
    QTest::newRow("largest numbers") << QVariant(2147483647) << QVariant(2147483647) << screen;
    // Each side is limited by itself: 100000 shrinks to the screen's width while the height stays
    // 500.
    QTest::newRow("wider than the screen") << QVariant(100000) << QVariant(500) << QSize(screen.width(), 500);
    // From here on one unusable value discards both. A width of 1000 with a height of 0 gives 800
    // x 433, not 1000 x 433.
    QTest::newRow("width 0") << QVariant(0) << QVariant(600) << standard;
    QTest::newRow("height 0") << QVariant(1000) << QVariant(0) << standard;
    QTest::newRow("non-numeric height") << QVariant(1000) << QVariant("abc") << standard;
    QTest::newRow("number with text") << QVariant("1000px") << QVariant(600) << standard;
    QTest::newRow("negative width") << QVariant(-1000) << QVariant(600) << standard;
    QTest::newRow("width missing") << QVariant() << QVariant(600) << standard;
    QTest::newRow("no size group") << QVariant() << QVariant() << standard;
}

void TestLifecycle::storedSizeAtStart()
{
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(QSize, expected);
    // With the tabs already listed the rows differ only in the stored size, and the count of 12
    // below shows that a bad size does not cost any tab.
    m_dir->writeMainIni(IniStore::defaultTabNames());
    writeSize(width, height);

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), expected);
    QCOMPARE(WindowDriver::tabs(w)->count(), 12);
}

// Follows the reset through its whole effect: the widgets at once, the old views and models, the
// files, and finally the next start. Tab sizes are collected from the reset window and compared at
// the end with those of a freshly started one.
void TestLifecycle::resetToStandard()
{
    writeThreeTabsWithEntries();
    writeSize(760, 560);
    QList<QSize> resetTabSizes;
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(tabTitles(w), QStringList({"Internet", "Tools", "Meine"}));
        QCOMPARE(shownNames(w, 2).size(), 1);
        // Leaves the first tab on purpose, so that the current index 0 after the reset is a change
        // and not the initial state.
        WindowDriver::tabs(w)->setCurrentIndex(2);
        const QString modeText = WindowDriver::button(w, "pushButton_3")->text();
        QListView *oldView = WindowDriver::tabView(w, 2);
        // A QPointer becomes null when its object is destroyed. That proves the reset frees the
        // old view and its model and does not merely take the page out of the tab widget.
        QPointer<QListView> oldViewGuard(oldView);
        QPointer<QAbstractItemModel> oldModel(oldView->model());

        QAction *action = standardAction(w, "Standard-Tabs");
        QVERIFY(action);
        action->trigger();

        verifyTwelveEmptyDefaultTabs(w);
        QCOMPARE(WindowDriver::tabs(w)->currentIndex(), 0);
        QCOMPARE(w.size(), QSize(760, 560));
        // Each tab has its close mark again, on the tab, and is as wide as
        // at a start with these tabs.
        const QTabBar *bar = WindowDriver::tabs(w)->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QWidget *mark = bar->tabButton(i, QTabBar::RightSide);
            QVERIFY(mark && mark->isVisibleTo(bar));
            QVERIFY2(bar->tabRect(i).contains(mark->geometry()), qPrintable(bar->tabText(i)));
            resetTabSizes << bar->tabRect(i).size();
        }
        QCOMPARE(WindowDriver::button(w, "pushButton_3")->text(), modeText);
        QVERIFY(oldViewGuard.isNull());
        QVERIFY(oldModel.isNull());
        for (const QString &tab : {QString("Internet"), QString("Tools"), QString("Meine")})
            QVERIFY2(!QFile::exists(m_dir->filePath(tab + ".ini")), qPrintable(tab));
        // Only tab files go; the programs they named stay.
        QVERIFY(QFile::exists(m_dir->filePath("prog.exe")));

        QSettings main(IniStore::mainIniPath(), QSettings::IniFormat);
        // No Size group is left: the reset drops the stored 760 x 560 from the file although the
        // open window keeps that size.
        QCOMPARE(main.childGroups(), QStringList({"Path", "TabControl"}));
        QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), IniStore::defaultTabNames());
        for (const QString &tab : IniStore::defaultTabNames())
            QCOMPARE(main.value("Path/" + tab).toString(), IniStore::tabFilePath(tab));
        // Twelve TabControl keys and twelve Path keys make 24, so a leftover key of the old tabs
        // would show up here.
        QCOMPARE(main.allKeys().size(), 24);
        QVERIFY(w.close());
    }
    // Closing after the reset writes the size again, and the next start
    // shows the same twelve empty tabs.
    QCOMPARE(sizeValue("width").toInt(), 760);
    MainWindow next;
    verifyTwelveEmptyDefaultTabs(next);
    QCOMPARE(next.size(), QSize(760, 560));
    // The tab sizes of the first window were measured while it was shown, so this one must be on
    // the screen too before they are compared.
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QList<QSize> startTabSizes;
    for (int i = 0; i < WindowDriver::tabs(next)->count(); ++i)
        startTabSizes << WindowDriver::tabs(next)->tabBar()->tabRect(i).size();
    QCOMPARE(resetTabSizes, startTabSizes);
}

void TestLifecycle::standardButtonOnlyOpensMenu_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QSize>("expectedSize");
    QTest::newRow("Standardgröße") << "Standardgröße" << QSize(800, 433);
    // An empty choice makes the test press Escape, and the window must then keep the 1000 x 600 it
    // was given.
    QTest::newRow("menu dismissed") << QString() << QSize(1000, 600);
}

void TestLifecycle::standardButtonOnlyOpensMenu()
{
    QFETCH(QString, choice);
    QFETCH(QSize, expectedSize);
    writeThreeTabsWithEntries();
    const QByteArray tabFileBefore = WorkDirFixture::readFile(m_dir->filePath("Meine.ini"));

    MainWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.resize(1000, 600);
    QTRY_COMPARE(w.size(), QSize(1000, 600));

    QStringList menuTexts;
    // Must be armed before the click, because click() opens the menu and returns only when the
    // menu has closed. The lambda runs within that call, so menuTexts may be captured by
    // reference.
    answerPopup([&menuTexts, choice](QMenu *menu) {
        for (QAction *action : menu->actions())
            menuTexts << action->text();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions())
            if (!choice.isEmpty() && action->text() == choice)
                chosen = action;
        if (chosen) {
            // The choice goes through the menu's own key handling, so the menu closes and triggers
            // the action as it does for a user.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    QSignalSpy clicked(WindowDriver::button(w, "pushButton_5"), &QPushButton::clicked);
    WindowDriver::button(w, "pushButton_5")->click();
    // The empty text is the separator between undo and redo and the other entries.
    QCOMPARE(menuTexts, QStringList({"Rückgängig", "Wiederholen", "", "Standard-Tabs", "Standardgröße",
                                     "Programme übernehmen …", "Wiederherstellen …", "Einstellungen …"}));
    QCOMPARE(clicked.count(), 1); // the press reached the button, and still no reset

    QTRY_COMPARE(w.size(), expectedSize);
    QCOMPARE(tabTitles(w), QStringList({"Internet", "Tools", "Meine"}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(shownNames(w, i).size(), 1);
    for (const QString &tab : {QString("Internet"), QString("Tools"), QString("Meine")})
        QVERIFY2(QFile::exists(m_dir->filePath(tab + ".ini")), qPrintable(tab));
    QCOMPARE(WorkDirFixture::readFile(m_dir->filePath("Meine.ini")), tabFileBefore);
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), QStringList({"Internet", "Tools", "Meine"}));
    // A dismissed menu stores nothing, while the chosen entry has stored the standard width of
    // 800.
    if (choice.isEmpty())
        QVERIFY(!sizeValue("width").isValid());
    else
        QCOMPARE(sizeValue("width").toInt(), 800);
}

void TestLifecycle::resetWithHandEditedMainIni_data()
{
    // TabControl in order; Path keys as the hand edit left them; the tab
    // files that exist with an entry before the reset.
    QTest::addColumn<QStringList>("tabControl");
    QTest::addColumn<QStringList>("pathKeys");
    QTest::addColumn<QStringList>("tabFiles");

    // Tools.ini and Meine.ini have no Path key here, yet their files must go, so the names in
    // TabControl have to count as well.
    QTest::newRow("fewer Path keys than tabs")
        << QStringList{"Internet", "Tools", "Meine"} << QStringList{"Internet"}
        << QStringList{"Internet", "Tools", "Meine"};
    QTest::newRow("no Path group") << QStringList{"Tools", "Meine"} << QStringList{}
                                   << QStringList{"Tools", "Meine"};
    // The reverse case: Alt and Spiele are known only by their Path keys and never appear as tabs,
    // and their files go too.
    QTest::newRow("more Path keys than tabs")
        << QStringList{"Internet", "Meine"} << QStringList{"Internet", "Meine", "Alt", "Spiele"}
        << QStringList{"Internet", "Meine", "Alt", "Spiele"};
    // Grafik.ini is named in neither group. If it stayed, the new Grafik tab would not be empty
    // after the reset.
    QTest::newRow("stray default tab file")
        << QStringList{"Meine"} << QStringList{"Meine"} << QStringList{"Meine", "Grafik"};
    QTest::newRow("thirteen tabs")
        << (IniStore::defaultTabNames() << "Meine") << (IniStore::defaultTabNames() << "Meine")
        << QStringList{"Office", "Meine"};
}

void TestLifecycle::resetWithHandEditedMainIni()
{
    QFETCH(QStringList, tabControl);
    QFETCH(QStringList, pathKeys);
    QFETCH(QStringList, tabFiles);
    const QString program = m_dir->touch("prog.exe");
    {
        // Written key by key so that the two groups can disagree. The block ends before the window
        // is built, which puts the settings on disk.
        QSettings main(IniStore::mainIniPath(), QSettings::IniFormat);
        for (int i = 0; i < tabControl.size(); ++i)
            main.setValue("TabControl/" + IniStore::entryKey(i + 1), tabControl.at(i));
        for (const QString &key : pathKeys)
            main.setValue("Path/" + key, IniStore::tabFilePath(key));
    }
    for (const QString &tab : tabFiles)
        m_dir->writeTab(tab, {IniStore::joinEntry("P", program, "", "")});

    MainWindow w;
    // The titles follow TabControl alone: with two tabs and four Path keys the window starts with
    // two tabs.
    QCOMPARE(tabTitles(w), tabControl);
    standardAction(w, "Standard-Tabs")->trigger();

    verifyTwelveEmptyDefaultTabs(w);
    for (const QString &tab : tabFiles)
        QVERIFY2(!QFile::exists(m_dir->filePath(tab + ".ini")), qPrintable(tab));
    QCOMPARE(QSettings(IniStore::mainIniPath(), QSettings::IniFormat).childGroups(),
             QStringList({"Path", "TabControl"}));
}

void TestLifecycle::tabsAfterAResetAreNotPruned()
{
    // Tools is a tab of the start, not shown: its tiles are not made yet.
    writeThreeTabsWithEntries();
    MainWindow w;
    standardAction(w, "Standard-Tabs")->trigger();
    QCOMPARE(tabTitles(w), IniStore::defaultTabNames());
    // After the reset its file comes back (another launcher, an editor)
    // with a program that is gone; the tab is filled only now.
    m_dir->touch("progs/here.exe");
    // The folder progs exists because of here.exe, so just the program itself is missing.
    const QString gone = IniStore::joinEntry("Weg", m_dir->filePath("progs/gone.exe"), "", "");
    const QString tools = m_dir->writeTab("Tools", {gone});
    QListView *view = WindowDriver::tabView(w, 1);
    QCOMPARE(WindowDriver::shownNames(view), QStringList{"Weg"});
    // The lookup ends some time after the tile appears. Only once the tile is known to be gone
    // would there be a reason to prune it.
    QTRY_COMPARE(ProgramReach(view->model()->index(0, 0).data(ProgramItem::ReachRole).toInt()), ProgramReach::Gone);
    // Pruning belongs to the start-up: the entry stays.
    QTest::qWait(50);
    QCOMPARE(IniStore::entryValues(tools), QStringList{gone});
}

void TestLifecycle::resetDeletesOnlyTabFilesInWorkingDirectory()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString outsideFile = outside.filePath("victim.ini");
    const QString outsideRelative = outside.filePath("relative.ini");
    for (const QString &file : {outsideFile, outsideRelative}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    const QString nested = m_dir->touch("sub/Nested.ini");
    const QString notIni = m_dir->touch("notes.txt");
    // The ordinary case among the odd ones below. Its file must disappear, which shows that the
    // reset really deleted something.
    const QString internet = m_dir->writeTab("Internet", {"A|a||"});
    {
        QSettings main(IniStore::mainIniPath(), QSettings::IniFormat);
        main.setValue("TabControl/01", "Internet");
        main.setValue("Path/Internet", internet);
        // The following keys point at files the reset has to spare: one outside by absolute path,
        // one outside by relative path, main.ini itself, one in a subfolder and one without the
        // ini suffix.
        main.setValue("Path/Fremd", outsideFile);
        main.setValue("Path/Relativ", QDir(m_dir->path()).relativeFilePath(outsideRelative));
        main.setValue("Path/Selbst", IniStore::mainIniPath());
        main.setValue("Path/Tief", nested);
        main.setValue("Path/Notiz", notIni);
    }

    MainWindow w;
    standardAction(w, "Standard-Tabs")->trigger();

    verifyTwelveEmptyDefaultTabs(w);
    QVERIFY(!QFile::exists(internet));
    // Comparing the content and not just the existence also catches a file that was emptied or
    // overwritten.
    QCOMPARE(WorkDirFixture::readFile(outsideFile), QByteArray("kept"));
    QCOMPARE(WorkDirFixture::readFile(outsideRelative), QByteArray("kept"));
    QVERIFY(QFile::exists(nested));
    QVERIFY(QFile::exists(notIni));
    // Path/Selbst named main.ini as a tab file, and still it is there with the twelve defaults.
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), IniStore::defaultTabNames());
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
