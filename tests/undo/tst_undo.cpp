// Nothing lost by a slip: every change the user makes in the window can be
// undone and redone, on the files as they are then, and what a closed tab
// or "Standard-Tabs" deletes is copied first, so it can come back after a
// restart too.

#include "backups.h"
#include "tabmodel.h"
#include "tabflow.h"
#include "edithistory.h"
#include "entrydialog.h"
#include "entryflow.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "restoredialog.h"
#include "menuanswerer.h"
#include "scratchvolume.h"
#include "windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFutureInterface>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

using namespace WindowDriver;

namespace {
enum class Action {
    AddThroughDialog,
    AddAtPosition,
    AddDropped,
    Edit,
    Move,
    RemoveByMenu,
    RemoveByKey,
    AddTab,
    RenameTab,
    CloseTab,
    ReorderTabs,
    StandardTabs,
    RestoreBackup,
};

// What someone else does to the files between a step and its undo.
using OutsideChange = std::function<void(WorkDirFixture &)>;

const QString Before = QStringLiteral("Internet[I1] Tools[E1,E2,E3] Spiele[] | Internet.ini Tools.ini");

QAction *standardAction(const MainWindow &window, const QString &text)
{
    const QList<QAction *> actions = button(window, "pushButton_5")->menu()->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

EditHistory *historyOf(const MainWindow &window)
{
    return window.findChild<EditHistory *>();
}

QWidget *notice(const MainWindow &window)
{
    return window.findChild<QWidget *>(QStringLiteral("removalNotice"));
}

// The entry dialog, answered: the name and Id typed, "Speichern" pressed.
ModalAnswerer::Answer fillAndSave(const QString &name, const QString &id, const QString &path = QString())
{
    return [=](QWidget *w) {
        QVERIFY(qobject_cast<EntryDialog *>(w));
        w->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(name);
        if (!path.isNull())
            w->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(path);
        if (!id.isNull())
            w->findChild<QLineEdit *>(QStringLiteral("lineEdit_3"))->setText(id);
        w->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    };
}

QStringList defaultTabsEmpty()
{
    QStringList tabs;
    for (const QString &name : IniStore::defaultTabNames())
        tabs << name + QStringLiteral("[]");
    return tabs;
}
} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(OutsideChange)

class TestUndo : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void everyActionUndoneAndRedone_data();
    void everyActionUndoneAndRedone();
    void undoAfterAnOutsideChange_data();
    void undoAfterAnOutsideChange();
    void fullTabRefusesTheUndo();
    void noticeLinkUndoesTheRemoval_data();
    void noticeLinkUndoesTheRemoval();
    void noticeGoesAtTheNextStepOrInTime();
    void closedTabBackAfterARestart_data();
    void closedTabBackAfterARestart();
    void failedBackupDeletesNothing_data();
    void failedBackupDeletesNothing();
    void menuNamesTheSteps();
    void restoreDialogOpensWhileTheBackupsAreRead_data();
    void restoreDialogOpensWhileTheBackupsAreRead();
    void restoreListsTheNewestOfThousands();
    void tabsBeingDraggedAreTheStepUndone();
    void lastHundredStepsAreKept();
    void startUpRemovalsAreToldAndUndone_data();
    void startUpRemovalsAreToldAndUndone();

private:
    QStringList entries(const QStringList &names);
    // Entries whose programs exist in `dir`, made when a row runs.
    static QStringList entriesIn(WorkDirFixture &dir, const QStringList &names);
    std::unique_ptr<MainWindow> openWindow();
    void perform(MainWindow &window, Action action);
    // main.ini's tabs in order, each with the names its file holds, then
    // the tab files there are: "Internet[I1] Tools[E1] | Internet.ini Tools.ini".
    QString filesState() const;
    // The same as the window shows it, without the files.
    static QString windowState(const MainWindow &window);
    static void activate(MainWindow &window);
    void undoByKey(MainWindow &window);
    void redoByKey(MainWindow &window, bool shifted = false);
};

void TestUndo::init()
{
    LauncherTestCase::init();
    m_dir->writeMainIni({"Internet", "Tools", "Spiele"});
    m_dir->writeTab(QStringLiteral("Internet"), entries({"I1"}));
    m_dir->writeTab(QStringLiteral("Tools"), entries({"E1", "E2", "E3"}));
}

QStringList TestUndo::entries(const QStringList &names)
{
    return entriesIn(*m_dir, names);
}

QStringList TestUndo::entriesIn(WorkDirFixture &dir, const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << IniStore::joinEntry(name, dir.touch(QStringLiteral("progs/") + name.toLower() + ".exe"),
                                      QString(), QString());
    return values;
}

std::unique_ptr<MainWindow> TestUndo::openWindow()
{
    auto window = std::make_unique<MainWindow>();
    tabs(*window)->setCurrentIndex(1);
    window->show();
    activate(*window);
    return window;
}

void TestUndo::activate(MainWindow &window)
{
    // A dialog that was answered may have taken the activation along.
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("window not active");
}

QString TestUndo::filesState() const
{
    QStringList tabs;
    for (const QString &tab : IniStore::tabNames(IniStore::mainIniPath())) {
        QStringList names;
        for (const QString &value : IniStore::entryValues(IniStore::tabFilePath(tab)))
            names << IniStore::splitEntry(value).name;
        tabs << tab + QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    QStringList files = QDir(m_dir->path()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    files.removeAll(QStringLiteral("main.ini"));
    return tabs.join(QLatin1Char(' ')) + QStringLiteral(" | ") + files.join(QLatin1Char(' '));
}

QString TestUndo::windowState(const MainWindow &window)
{
    QStringList shown;
    for (int i = 0; i < tabs(window)->count(); ++i)
        shown << tabs(window)->tabText(i) + QLatin1Char('[') + shownNames(window, i).join(QLatin1Char(','))
                + QLatin1Char(']');
    return shown.join(QLatin1Char(' '));
}

void TestUndo::undoByKey(MainWindow &window)
{
    activate(window);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
}

void TestUndo::redoByKey(MainWindow &window, bool shifted)
{
    activate(window);
    if (shifted)
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
}

void TestUndo::perform(MainWindow &window, Action action)
{
    LauncherTabs *shown = tabs(window);
    const QString program = m_dir->touch(QStringLiteral("progs/neu.exe"));
    switch (action) {
    case Action::AddThroughDialog:
        m_answerer->then(fillAndSave(QStringLiteral("Neu"), QStringLiteral("4"), program));
        button(window, "pushButton_4")->click();
        break;
    case Action::AddAtPosition:
        m_answerer->then(fillAndSave(QStringLiteral("Neu"), QStringLiteral("2"), program));
        button(window, "pushButton_4")->click();
        break;
    case Action::AddDropped:
        entryFlow(window)->addDropped(program);
        break;
    case Action::Edit:
        QVERIFY(selectIcon(window, 1));
        m_answerer->then(fillAndSave(QStringLiteral("Zwei"), QString()));
        editSelected(window);
        break;
    case Action::Move:
        QVERIFY(editEntry(window, 0, 3));
        break;
    case Action::RemoveByMenu: {
        MenuAnswerer menu(QStringLiteral("Löschen"));
        MenuAnswerer::rightClick(currentView(window), MenuAnswerer::iconCenter(currentView(window), 1));
        QCOMPARE(menu.menusSeen, 1);
        break;
    }
    case Action::RemoveByKey:
        QVERIFY(selectIcon(window, 1));
        QTest::keyClick(currentView(window), Qt::Key_Delete);
        break;
    case Action::AddTab:
        m_answerer->enterText(QStringLiteral("Neu"));
        tabFlow(window)->addTab();
        break;
    case Action::RenameTab:
        m_answerer->enterText(QStringLiteral("Werkzeug"));
        tabFlow(window)->renameCurrentTab();
        break;
    case Action::CloseTab:
        tabFlow(window)->closeTab(1);
        break;
    case Action::ReorderTabs:
        tabFlow(window)->toggleReordering();
        shown->tabBar()->moveTab(2, 0);
        tabFlow(window)->toggleReordering();
        break;
    case Action::StandardTabs:
        standardAction(window, QStringLiteral("Standard-Tabs"))->trigger();
        break;
    case Action::RestoreBackup:
        m_answerer->then([](QWidget *dialog) {
            auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("backupList"));
            QVERIFY(list);
            QTRY_COMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Tab „Alt“ geschlossen"));
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Alt"));
            dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
        });
        standardAction(window, QStringLiteral("Wiederherstellen …"))->trigger();
        break;
    }
}

void TestUndo::everyActionUndoneAndRedone_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("step"); // what the menu names it (the start of it)
    QTest::addColumn<QString>("after");

    QTest::newRow("Hinzufügen, the next Id") << Action::AddThroughDialog << "Hinzufügen von „Neu“"
                                              << "Internet[I1] Tools[E1,E2,E3,Neu] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("Hinzufügen, Id 2") << Action::AddAtPosition << "Hinzufügen von „Neu“"
                                      << "Internet[I1] Tools[E1,Neu,E2,E3] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("a drop") << Action::AddDropped << "Hinzufügen von „Neu“"
                            << "Internet[I1] Tools[E1,E2,E3,Neu] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("Bearbeiten") << Action::Edit << "Bearbeiten von „E2“"
                                << "Internet[I1] Tools[E1,Zwei,E3] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("Bearbeiten, another Id") << Action::Move << "Verschieben von „E1“"
                                            << "Internet[I1] Tools[E2,E3,E1] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("Löschen in the menu") << Action::RemoveByMenu << "Löschen von „E2“"
                                         << "Internet[I1] Tools[E1,E3] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("the Delete key") << Action::RemoveByKey << "Löschen von „E2“"
                                    << "Internet[I1] Tools[E1,E3] Spiele[] | Internet.ini Tools.ini";
    QTest::newRow("a tab added") << Action::AddTab << "Hinzufügen des Tabs „Neu“"
                                 << "Internet[I1] Tools[E1,E2,E3] Spiele[] Neu[] | Internet.ini Tools.ini";
    QTest::newRow("a tab renamed") << Action::RenameTab << "Umbenennen des Tabs „Tools“ in „Werkzeug“"
                                   << "Internet[I1] Werkzeug[E1,E2,E3] Spiele[] | Internet.ini Werkzeug.ini";
    QTest::newRow("a tab closed") << Action::CloseTab << "Schließen des Tabs „Tools“"
                                  << "Internet[I1] Spiele[] | Internet.ini";
    QTest::newRow("tabs reordered") << Action::ReorderTabs << "Ändern der Tabreihenfolge"
                                    << "Spiele[] Internet[I1] Tools[E1,E2,E3] | Internet.ini Tools.ini";
    QTest::newRow("Standard-Tabs") << Action::StandardTabs << "Zurücksetzen auf die Standard-Tabs"
                                  << defaultTabsEmpty().join(QLatin1Char(' ')) + " | ";
    QTest::newRow("Wiederherstellen") << Action::RestoreBackup << "Wiederherstellen der Sicherung vom "
                                      << "Internet[I1] Tools[E1,E2,E3] Spiele[] Alt[A1] | Alt.ini Internet.ini "
                                         "Tools.ini";
}

// Each action as the user takes it, then Ctrl+Z, Ctrl+Y, Ctrl+Z and
// Ctrl+Shift+Z: the files and the window after each key.
void TestUndo::everyActionUndoneAndRedone()
{
    QFETCH(Action, action);
    QFETCH(QString, step);
    QFETCH(QString, after);
    if (action == Action::RestoreBackup) {
        const QString alt = m_dir->writeTab(QStringLiteral("Alt"), entries({"A1"}));
        QVERIFY(!Backups::create(QStringLiteral("Tab „Alt“ geschlossen"), {{"Alt", alt}}).isEmpty());
        QVERIFY(QFile::remove(alt));
    }
    QCOMPARE(filesState(), Before);
    auto window = openWindow();
    EditHistory *history = historyOf(*window);
    QVERIFY(!history->undoAction()->isEnabled());
    const auto shows = [&](const QString &state) {
        QCOMPARE(filesState(), state);
        QCOMPARE(windowState(*window), state.section(QStringLiteral(" | "), 0, 0));
    };

    perform(*window, action);
    shows(after);
    QVERIFY(history->undoAction()->text().startsWith(QStringLiteral("Rückgängig: ") + step));
    QVERIFY(history->undoAction()->isEnabled());

    undoByKey(*window);
    shows(Before);
    QVERIFY(history->redoAction()->text().startsWith(QStringLiteral("Wiederholen: ") + step));
    QVERIFY(!history->undoAction()->isEnabled());

    redoByKey(*window);
    shows(after);
    undoByKey(*window);
    shows(Before);
    redoByKey(*window, true);
    shows(after);
    QCOMPARE(history->stack()->count(), 1);
    QVERIFY(!m_answerer->sawUnexpected());
}

void TestUndo::undoAfterAnOutsideChange_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<OutsideChange>("outside");
    QTest::addColumn<QString>("expected"); // the files after the undo; none: as the outside change left them
    QTest::addColumn<QString>("message");  // what the user is told; none: nothing

    // The rows are made before their test runs, in no working directory yet.
    const auto tools = [](const QStringList &names) {
        return OutsideChange(
            [names](WorkDirFixture &dir) { dir.writeTab(QStringLiteral("Tools"), entriesIn(dir, names)); });
    };
    // Another entry before all others, the rest as they are.
    const auto first = [](const QString &name) {
        return OutsideChange([name](WorkDirFixture &dir) {
            const QString file = IniStore::tabFilePath(QStringLiteral("Tools"));
            dir.writeTab(QStringLiteral("Tools"), entriesIn(dir, {name}) + IniStore::entryValues(file));
        });
    };
    const auto mainIni = [](const QStringList &names) {
        return OutsideChange([names](WorkDirFixture &dir) { dir.writeMainIni(names); });
    };
    const QString otherE2 = IniStore::joinEntry(QStringLiteral("E2"), QStringLiteral("/anderswo/e2"), {}, {});
    const QString refused = QStringLiteral("%1 lässt sich nicht rückgängig machen: %2");

    QTest::newRow("Löschen, one added at the end")
        << Action::RemoveByKey << tools({"E1", "E3", "X"})
        << "Internet[I1] Tools[E1,E2,E3,X] Spiele[] | Internet.ini Tools.ini" << QString();
    QTest::newRow("Löschen, one added before its neighbours")
        << Action::RemoveByKey << first("X")
        << "Internet[I1] Tools[X,E1,E2,E3] Spiele[] | Internet.ini Tools.ini" << QString();
    QTest::newRow("Löschen, a neighbour gone") << Action::RemoveByKey << tools({"E3"})
                                                << "Internet[I1] Tools[E3,E2] Spiele[] | Internet.ini Tools.ini"
                                                << QString();
    QTest::newRow("Löschen, its name back")
        << Action::RemoveByKey
        << OutsideChange([otherE2](WorkDirFixture &dir) {
               dir.writeTab(QStringLiteral("Tools"),
                            entriesIn(dir, {"E1"}) + QStringList{otherE2} + entriesIn(dir, {"E3"}));
           })
        << QString() << refused.arg("Löschen von „E2“", "Der Tab „Tools“ hat inzwischen einen Eintrag „E2“.");
    QTest::newRow("Löschen, the tab closed")
        << Action::RemoveByKey << OutsideChange([](WorkDirFixture &dir) {
               dir.writeMainIni({"Internet", "Spiele"});
               QFile::remove(IniStore::tabFilePath(QStringLiteral("Tools")));
           })
        << QString() << refused.arg("Löschen von „E2“", "Den Tab „Tools“ gibt es nicht mehr.");
    QTest::newRow("Hinzufügen, the entry changed")
        << Action::AddThroughDialog << tools({"E1", "E2", "E3", "Neu2"}) << QString()
        << refused.arg("Hinzufügen von „Neu“", "Der Eintrag „Neu“ wurde inzwischen geändert oder entfernt.");
    QTest::newRow("Bearbeiten, the entry changed")
        << Action::Edit << tools({"E1", "Zwo", "E3"}) << QString()
        << refused.arg("Bearbeiten von „E2“", "Der Eintrag „Zwei“ wurde inzwischen geändert oder entfernt.");
    QTest::newRow("Bearbeiten, one added before it")
        << Action::Edit << first("X")
        << "Internet[I1] Tools[X,E1,E2,E3] Spiele[] | Internet.ini Tools.ini" << QString();
    QTest::newRow("Verschieben, one added") << Action::Move << tools({"E2", "E3", "E1", "X"})
                                            << "Internet[I1] Tools[E1,E2,E3,X] Spiele[] | Internet.ini Tools.ini"
                                            << QString();
    QTest::newRow("a tab added, an entry put into it")
        << Action::AddTab
        << OutsideChange([](WorkDirFixture &dir) { dir.writeTab(QStringLiteral("Neu"), entriesIn(dir, {"X"})); })
        << QString()
        << refused.arg("Hinzufügen des Tabs „Neu“", "Der Tab „Neu“ wurde inzwischen geändert oder entfernt.");
    QTest::newRow("a tab renamed, renamed again elsewhere")
        << Action::RenameTab << mainIni({"Internet", "Anders", "Spiele"}) << QString()
        << refused.arg("Umbenennen des Tabs „Tools“ in „Werkzeug“",
                       "Der Tab „Werkzeug“ wurde inzwischen geändert oder entfernt.");
    QTest::newRow("a tab closed, its name taken")
        << Action::CloseTab << mainIni({"Internet", "Spiele", "tools"}) << QString()
        << refused.arg("Schließen des Tabs „Tools“", "Es gibt inzwischen einen Tab „Tools“.");
    QTest::newRow("a tab closed, its file back")
        << Action::CloseTab << tools({"X"}) << QString()
        << refused.arg("Schließen des Tabs „Tools“",
                       "„$TOOLS“ gibt es inzwischen wieder; die Datei wird nicht überschrieben.");
    QTest::newRow("a tab closed, another added")
        << Action::CloseTab << mainIni({"Internet", "Spiele", "Fremd"})
        << "Internet[I1] Tools[E1,E2,E3] Spiele[] Fremd[] | Internet.ini Tools.ini" << QString();
    QTest::newRow("tabs reordered, another added")
        << Action::ReorderTabs << mainIni({"Spiele", "Internet", "Tools", "Fremd"})
        << "Internet[I1] Tools[E1,E2,E3] Spiele[] Fremd[] | Internet.ini Tools.ini" << QString();
    QTest::newRow("StandardTabs, an entry in a default tab")
        << Action::StandardTabs
        << OutsideChange([](WorkDirFixture &dir) { dir.writeTab(QStringLiteral("Office"), entriesIn(dir, {"X"})); })
        << QString() << refused.arg("Zurücksetzen auf die Standard-Tabs", "Der Tab „Office“ hat inzwischen Einträge.");
    QTest::newRow("StandardTabs, a tab added")
        << Action::StandardTabs << mainIni(IniStore::defaultTabNames() + QStringList{"Fremd"})
        << "Internet[I1] Tools[E1,E2,E3] Spiele[] Fremd[] | Internet.ini Tools.ini" << QString();
}

// The files change between a step and its undo, as another launcher changes
// them: the undo acts on them as they are, or refuses, says why and leaves
// them as they are; a refused step leaves the history.
void TestUndo::undoAfterAnOutsideChange()
{
    QFETCH(Action, action);
    QFETCH(OutsideChange, outside);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    message.replace(QStringLiteral("$TOOLS"),
                    QDir::toNativeSeparators(IniStore::tabFilePath(QStringLiteral("Tools"))));
    auto window = openWindow();
    EditHistory *history = historyOf(*window);
    perform(*window, action);
    QCOMPARE(history->stack()->count(), 1);

    outside(*m_dir);
    const QString changed = filesState();
    const QStringList told = m_answerer->boxTexts();
    if (!message.isEmpty())
        m_answerer->pressBox(QMessageBox::Ok);
    undoByKey(*window);

    QCOMPARE(filesState(), expected.isEmpty() ? changed : expected);
    QCOMPARE(windowState(*window), filesState().section(QStringLiteral(" | "), 0, 0));
    QCOMPARE(m_answerer->boxTexts(), message.isEmpty() ? told : told + QStringList{message});
    if (message.isEmpty()) {
        QVERIFY(history->stack()->canRedo());
    } else {
        QCOMPARE(m_answerer->pending(), 0);
        QCOMPARE(history->stack()->count(), 0);
        QCOMPARE(history->undoAction()->text(), QStringLiteral("Rückgängig"));
        QCOMPARE(history->redoAction()->text(), QStringLiteral("Wiederholen"));
    }
}

void TestUndo::fullTabRefusesTheUndo()
{
    m_dir->writeTab(QStringLiteral("Tools"), m_dir->existingEntries(IniStore::MaxEntriesPerTab));
    auto window = openWindow();
    QVERIFY(selectIcon(*window, 0));
    removeSelected(*window);
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Tools"))).size(),
             IniStore::MaxEntriesPerTab - 1);
    // Another launcher fills the tab again.
    m_dir->writeTab(QStringLiteral("Tools"), m_dir->existingEntries(IniStore::MaxEntriesPerTab + 1).mid(1));
    const QByteArray full = WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("Tools")));

    m_answerer->pressBox(QMessageBox::Ok);
    historyOf(*window)->undoAction()->trigger();
    QCOMPARE(m_answerer->boxTexts(),
             QStringList{"Löschen von „P1“ lässt sich nicht rückgängig machen: Der Tab „Tools“ ist voll. Es dürfen "
                         "nur 50 Programme pro Tab hinzugefügt werden."});
    QCOMPARE(WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("Tools"))), full);
    QCOMPARE(currentIconCount(*window), IniStore::MaxEntriesPerTab);
    QCOMPARE(historyOf(*window)->stack()->count(), 0);
}

void TestUndo::noticeLinkUndoesTheRemoval_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("Löschen") << Action::RemoveByKey << "„E2“ wurde gelöscht.";
    QTest::newRow("a tab closed") << Action::CloseTab << "Der Tab „Tools“ wurde geschlossen.";
    QTest::newRow("StandardTabs") << Action::StandardTabs << "Die Tabs wurden auf die Standard-Tabs zurückgesetzt.";
}

void TestUndo::noticeLinkUndoesTheRemoval()
{
    QFETCH(Action, action);
    QFETCH(QString, text);
    auto window = openWindow();
    QVERIFY(!notice(*window)->isVisible());

    perform(*window, action);
    QVERIFY(notice(*window)->isVisible());
    // Under the tabs, taking room of its own.
    QTRY_VERIFY(notice(*window)->geometry().top() > tabs(*window)->geometry().bottom());
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("noticeText"))->text(), text);
    auto *link = window->findChild<QLabel *>(QStringLiteral("undoLink"));
    QCOMPARE(link->text(), QStringLiteral("<a href=\"undo\">Rückgängig</a>"));

    emit link->linkActivated(QStringLiteral("undo"));
    QCOMPARE(filesState(), Before);
    QCOMPARE(windowState(*window), Before.section(QStringLiteral(" | "), 0, 0));
    QVERIFY(!notice(*window)->isVisible());
    QVERIFY(historyOf(*window)->stack()->canRedo());
}

void TestUndo::noticeGoesAtTheNextStepOrInTime()
{
    auto window = openWindow();
    perform(*window, Action::RemoveByKey);
    QVERIFY(notice(*window)->isVisible());
    perform(*window, Action::AddTab);
    QVERIFY(!notice(*window)->isVisible());

    perform(*window, Action::RemoveByKey); // E3 now
    QVERIFY(notice(*window)->isVisible());
    auto *timer = window->findChild<QTimer *>(QStringLiteral("noticeTimer"));
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->isActive());
    timer->setInterval(1); // ten seconds pass
    QTRY_VERIFY(!notice(*window)->isVisible());

    // An undo is a step too.
    perform(*window, Action::CloseTab);
    QVERIFY(notice(*window)->isVisible());
    undoByKey(*window);
    QVERIFY(!notice(*window)->isVisible());
}

void TestUndo::closedTabBackAfterARestart_data()
{
    QTest::addColumn<QStringList>("tabsAtRestart");
    QTest::addColumn<QString>("restored");
    QTest::newRow("its name free") << QStringList{"Internet", "Spiele"} << "Tools";
    QTest::newRow("its name taken") << QStringList{"Internet", "Spiele", "tools"} << "Tools (2)";
}

void TestUndo::closedTabBackAfterARestart()
{
    QFETCH(QStringList, tabsAtRestart);
    QFETCH(QString, restored);
    const QByteArray toolsFile = WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("Tools")));
    {
        auto window = openWindow();
        perform(*window, Action::CloseTab);
        QVERIFY(window->close());
    }
    QVERIFY(!QFileInfo::exists(IniStore::tabFilePath(QStringLiteral("Tools"))));
    m_dir->writeMainIni(tabsAtRestart);

    auto window = openWindow();
    QVERIFY(!historyOf(*window)->stack()->canUndo());
    QStringList rows;
    m_answerer->then([&rows](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Wiederherstellen"));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("backupList"));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Datum"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Anlass"));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Tabs"));
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        for (int column = 0; column < 3; ++column)
            rows << list->topLevelItem(0)->text(column);
        dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
    });
    standardAction(*window, QStringLiteral("Wiederherstellen …"))->trigger();
    QCOMPARE(rows.size(), 3);
    QVERIFY(QDateTime::fromString(rows.at(0), QStringLiteral("dd.MM.yyyy HH:mm:ss")).isValid());
    QCOMPARE(rows.mid(1), (QStringList{"Tab „Tools“ geschlossen", "Tools"}));

    const QString restoredFile = IniStore::tabFilePath(restored);
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), tabsAtRestart + QStringList{restored});
    QCOMPARE(WorkDirFixture::readFile(restoredFile), toolsFile);
    QCOMPARE(tabs(*window)->currentTabName(), restored);
    QCOMPARE(currentNames(*window), (QStringList{"E1", "E2", "E3"}));

    // One step: undone, the tab and its file go again; redone, they come back.
    undoByKey(*window);
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), tabsAtRestart);
    QCOMPARE(tabTitles(*window), tabsAtRestart);
    QVERIFY(!QFileInfo::exists(restoredFile));
    redoByKey(*window);
    QCOMPARE(tabTitles(*window), tabsAtRestart + QStringList{restored});
    QCOMPARE(WorkDirFixture::readFile(restoredFile), toolsFile);
}

void TestUndo::failedBackupDeletesNothing_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("failure");
    for (const Action action : {Action::CloseTab, Action::StandardTabs}) {
        const char *name = action == Action::CloseTab ? "a tab closed" : "StandardTabs";
        QTest::addRow("%s, Sicherungen a file", name) << action << "file";
        QTest::addRow("%s, a read-only folder", name) << action << "read-only";
        QTest::addRow("%s, a full disk", name) << action << "full";
    }
}

// When the copy cannot be made, nothing is deleted, the user is told, and
// there is no step to undo.
void TestUndo::failedBackupDeletesNothing()
{
    QFETCH(Action, action);
    QFETCH(QString, failure);
    std::unique_ptr<ScratchVolume> volume;
    const QString root = m_dir->filePath(QStringLiteral("Sicherungen"));
    if (failure == QLatin1String("file")) {
        m_dir->touch(QStringLiteral("Sicherungen"));
    } else {
        volume = std::make_unique<ScratchVolume>(root, 4096);
        if (!volume->isMounted())
            QSKIP(qPrintable(volume->error()));
        QVERIFY(failure == QLatin1String("full") ? volume->fill() : volume->makeReadOnly());
    }
    auto window = openWindow();
    const QString before = filesState();

    m_answerer->pressBox(QMessageBox::Ok);
    perform(*window, action);
    QTRY_COMPARE(m_answerer->pending(), 0);
    QVERIFY(m_answerer->boxTexts().last().startsWith(
        QStringLiteral("Die Sicherung nach „Sicherungen“ ist fehlgeschlagen (bei „")));
    QVERIFY(m_answerer->boxTexts().last().endsWith(QStringLiteral("“). Es wurde nichts gelöscht.")));
    QCOMPARE(filesState(), before);
    QCOMPARE(windowState(*window), before.section(QStringLiteral(" | "), 0, 0));
    QVERIFY(!historyOf(*window)->stack()->canUndo());
    QVERIFY(!notice(*window)->isVisible());
}

void TestUndo::menuNamesTheSteps()
{
    auto window = openWindow();
    const auto menuTexts = [&window] {
        QStringList texts;
        for (QAction *action : button(*window, "pushButton_5")->menu()->actions())
            texts << (action->isEnabled() ? action->text() : QStringLiteral("(%1)").arg(action->text()));
        return texts;
    };
    const QStringList rest{"",
                           "Standard-Tabs",
                           "Standardgröße",
                           "Programme übernehmen …",
                           "Wiederherstellen …",
                           "Einstellungen …"};
    QCOMPARE(menuTexts(), QStringList({"(Rückgängig)", "(Wiederholen)"}) + rest);
    m_answerer->pressBox(QMessageBox::Ok);
    standardAction(*window, QStringLiteral("Wiederherstellen …"))->trigger();
    QCOMPARE(m_answerer->boxTexts(), QStringList{"Im Ordner „Sicherungen“ gibt es noch keine Sicherung."});

    m_dir->writeTab(QStringLiteral("Tools"),
                    {IniStore::joinEntry(QStringLiteral("Editor"), m_dir->touch(QStringLiteral("progs/ed")), {}, {})});
    tabs(*window)->model()->reloadTab(QStringLiteral("Tools"));
    QVERIFY(selectIcon(*window, 0));
    removeSelected(*window);
    QCOMPARE(menuTexts(), QStringList({"Rückgängig: Löschen von „Editor“", "(Wiederholen)"}) + rest);
    undoByKey(*window);
    QCOMPARE(menuTexts(), QStringList({"(Rückgängig)", "Wiederholen: Löschen von „Editor“"}) + rest);
    // The menu shows the keys.
    QCOMPARE(historyOf(*window)->undoAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Z));
    QCOMPARE(historyOf(*window)->redoAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Y));
}

void TestUndo::restoreDialogOpensWhileTheBackupsAreRead_data()
{
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("noteAfter"); // empty: the note goes
    QTest::newRow("a backup") << 1 << QString();
    QTest::newRow("none") << 0 << "Im Ordner „Sicherungen“ gibt es noch keine Sicherung.";
}

// The backups are read on another thread: the dialog is there and says so
// while the listing has not ended, and fills once it has.
void TestUndo::restoreDialogOpensWhileTheBackupsAreRead()
{
    QFETCH(int, found);
    QFETCH(QString, noteAfter);
    QFutureInterface<QList<Backups::Backup>> listing;
    listing.reportStarted();
    RestoreDialog dialog(listing.future());
    dialog.show();
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("backupList"));
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("readingNote"));
    auto *restore = dialog.findChild<QPushButton *>(QStringLiteral("restoreButton"));
    QVERIFY(list && note && restore);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Sicherungen werden gelesen …"));
    QCOMPARE(list->topLevelItemCount(), 0);
    QVERIFY(!restore->isEnabled());
    QVERIFY(!dialog.chosen());

    QList<Backups::Backup> backups;
    const QString folder = Backups::rootFolder() + QStringLiteral("/2024-05-01 12-00-00");
    for (int i = 0; i < found; ++i)
        backups << Backups::Backup{folder, QDateTime(QDate(2024, 5, 1), QTime(12, 0)), "Tab „Alt“ geschlossen",
                                   {{"Alt", "Alt.ini"}}};
    listing.reportResult(backups);
    listing.reportFinished();
    // Filled, the note no longer says that it reads.
    QTRY_VERIFY(note->text() != QStringLiteral("Sicherungen werden gelesen …"));
    QCOMPARE(list->topLevelItemCount(), found);
    QCOMPARE(note->isVisible(), !noteAfter.isEmpty());
    if (!noteAfter.isEmpty())
        QCOMPARE(note->text(), noteAfter);
    QCOMPARE(restore->isEnabled(), found > 0);
    QCOMPARE(dialog.chosen().has_value(), found > 0);
    if (found > 0) {
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("01.05.2024 12:00:00"));
        QCOMPARE(dialog.chosen()->folder, folder);
    }
}

// Ten thousand folders in "Sicherungen": the dialog lists the newest backups
// as many as are kept, newest first.
void TestUndo::restoreListsTheNewestOfThousands()
{
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    const auto nameAt = [&start](int second) {
        return Backups::rootFolder() + QLatin1Char('/')
            + start.addSecs(second).toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    };
    constexpr int Empty = 10000;
    constexpr int Real = Backups::Kept + 5;
    QDir root;
    for (int i = 0; i < Empty; ++i)
        QVERIFY(root.mkpath(nameAt(i)));
    for (int i = 0; i < Real; ++i) {
        QVERIFY(root.mkpath(nameAt(Empty + i)));
        m_dir->touch(QDir(m_dir->path()).relativeFilePath(nameAt(Empty + i) + "/Sicherung.txt"),
                     "[Sicherung]\nAnlass=Nr. " + QByteArray::number(i) + "\n[Tabs]\n01=Alt\n");
    }
    auto window = openWindow();
    QStringList reasons;
    m_answerer->then([&reasons](QWidget *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("backupList"));
        QTRY_COMPARE(list->topLevelItemCount(), Backups::Kept);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            reasons << list->topLevelItem(i)->text(1);
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    });
    standardAction(*window, QStringLiteral("Wiederherstellen …"))->trigger();
    QTRY_COMPARE(m_answerer->pending(), 0);
    QStringList expected;
    for (int i = Real - 1; i >= Real - Backups::Kept; --i)
        expected << QStringLiteral("Nr. %1").arg(i);
    QCOMPARE(reasons, expected);
    QVERIFY(!historyOf(*window)->stack()->canUndo());
}

void TestUndo::tabsBeingDraggedAreTheStepUndone()
{
    auto window = openWindow();
    LauncherTabs *shown = tabs(*window);
    tabFlow(*window)->toggleReordering();
    shown->tabBar()->moveTab(2, 0);
    QCOMPARE(tabTitles(*window), (QStringList{"Spiele", "Internet", "Tools"}));

    undoByKey(*window);
    QVERIFY(!tabFlow(*window)->isReordering());
    QCOMPARE(tabTitles(*window), (QStringList{"Internet", "Tools", "Spiele"}));
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Internet", "Tools", "Spiele"}));
    QCOMPARE(historyOf(*window)->redoAction()->text(), QStringLiteral("Wiederholen: Ändern der Tabreihenfolge"));
    redoByKey(*window);
    QCOMPARE(tabTitles(*window), (QStringList{"Spiele", "Internet", "Tools"}));
}

void TestUndo::lastHundredStepsAreKept()
{
    auto window = openWindow();
    EditHistory *history = historyOf(*window);
    LauncherTabs *shown = tabs(*window);
    for (int i = 0; i <= EditHistory::UndoLimit; ++i) {
        shown->setCurrentIndex(i % 3);
        entryFlow(*window)->addDropped(m_dir->touch(QStringLiteral("progs/d%1.exe").arg(i)));
    }
    QCOMPARE(history->stack()->count(), EditHistory::UndoLimit);
    QCOMPARE(iconCount(*window), 4 + EditHistory::UndoLimit + 1);
    for (int i = 0; i < EditHistory::UndoLimit; ++i)
        history->undo();
    QVERIFY(!history->stack()->canUndo());
    // The first drop is older than the history. (Spiele keeps the file the
    // drops made it, now empty.)
    QCOMPARE(filesState(),
             QStringLiteral("Internet[I1,D0] Tools[E1,E2,E3] Spiele[] | Internet.ini Spiele.ini Tools.ini"));
}

void TestUndo::startUpRemovalsAreToldAndUndone_data()
{
    QTest::addColumn<QStringList>("tools"); // the entries of "Tools"
    QTest::addColumn<QStringList>("gone");  // those whose program is deleted first
    QTest::addColumn<QString>("text");
    // "Tools" after the undo, when another launcher added X at the end
    // meanwhile: each entry between its old neighbours, one that was last
    // after the last.
    QTest::addColumn<QStringList>("back");

    QTest::newRow("two of three, nothing added meanwhile")
        << QStringList{"E1", "E2", "E3"} << QStringList{"E1", "E3"}
        << "2 Einträge entfernt, deren Programm fehlt: „E1“, „E3“" << QStringList{"E1", "E2", "E3"};

    QTest::newRow("two of three, apart")
        << QStringList{"E1", "E2", "E3"} << QStringList{"E1", "E3"}
        << "2 Einträge entfernt, deren Programm fehlt: „E1“, „E3“" << QStringList{"E1", "E2", "X", "E3"};
    QTest::newRow("two of three, side by side")
        << QStringList{"E1", "E2", "E3"} << QStringList{"E2", "E3"}
        << "2 Einträge entfernt, deren Programm fehlt: „E2“, „E3“" << QStringList{"E1", "X", "E2", "E3"};
    QTest::newRow("one") << QStringList{"E1", "E2", "E3"} << QStringList{"E2"}
                         << "1 Eintrag entfernt, dessen Programm fehlt: „E2“" << QStringList{"E1", "E2", "E3", "X"};
    QTest::newRow("four of five")
        << QStringList{"E1", "E2", "E3", "E4", "E5"} << QStringList{"E1", "E2", "E4", "E5"}
        << "4 Einträge entfernt, deren Programm fehlt: „E1“, „E2“, „E4“, …"
        << QStringList{"E1", "E2", "E3", "X", "E4", "E5"};
}

// What the start removes because its program is gone is told, kept in a
// backup, and comes back with one undo, each entry where it stood.
void TestUndo::startUpRemovalsAreToldAndUndone()
{
    QFETCH(QStringList, tools);
    QFETCH(QStringList, gone);
    QFETCH(QString, text);
    QFETCH(QStringList, back);

    const QStringList values = entries(tools + QStringList{"X"});
    const auto valuesOf = [&](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            result << values.at((tools + QStringList{"X"}).indexOf(name));
        return result;
    };
    const auto tabsWith = [](const QStringList &names) {
        return QStringLiteral("Internet[I1] Tools[%1] Spiele[]").arg(names.join(QLatin1Char(',')));
    };
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf(tools));
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    for (const QString &name : gone)
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("progs/") + name.toLower() + ".exe")));
    QStringList left = tools;
    for (const QString &name : gone)
        left.removeOne(name);
    const QString files = QStringLiteral(" | Internet.ini Tools.ini");

    auto window = openWindow();
    QTRY_COMPARE(filesState(), tabsWith(left) + files);
    QTRY_COMPARE(windowState(*window), tabsWith(left));
    QTRY_VERIFY(notice(*window)->isVisible());
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("noticeText"))->text(), text);
    // Kept in a backup as the file was before.
    // Where the programs answer in two goes (a busy machine), each clean-up
    // keeps its own backup; the first holds the file whole.
    const QList<Backups::Backup> backups = Backups::list();
    QVERIFY(!backups.isEmpty() && backups.size() <= gone.size());
    bool keptWhole = false;
    for (const Backups::Backup &backup : backups) {
        QCOMPARE(backup.reason, QStringLiteral("Einträge entfernt, deren Programm fehlt"));
        QCOMPARE(backup.tabs.size(), 1);
        QCOMPARE(backup.tabs.first().name, QStringLiteral("Tools"));
        keptWhole = keptWhole
                    || IniStore::entryValues(Backups::copyIn(backup.folder, backup.tabs.first().file)) == valuesOf(tools);
    }
    QVERIFY(keptWhole);

    // Another launcher adds an entry meanwhile: it stays, and the undo
    // merges with it.
    if (back.contains(QStringLiteral("X")))
        QVERIFY(IniStore::appendEntry(tabFile, IniStore::splitEntry(valuesOf({"X"}).first())) > 0);
    auto *link = window->findChild<QLabel *>(QStringLiteral("undoLink"));
    emit link->linkActivated(QStringLiteral("undo"));
    QCOMPARE(IniStore::entryValues(tabFile), valuesOf(back));
    QCOMPARE(windowState(*window), tabsWith(back));
    QVERIFY(!notice(*window)->isVisible());
    QVERIFY(historyOf(*window)->stack()->canRedo());

    // Redone, they go again, found by value.
    redoByKey(*window);
    QStringList again = back;
    for (const QString &name : gone)
        again.removeOne(name);
    QCOMPARE(filesState(), tabsWith(again) + files);
    QCOMPARE(windowState(*window), tabsWith(again));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
