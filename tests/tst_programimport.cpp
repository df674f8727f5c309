// "Programme übernehmen …": the programs the system lists, shown by group in
// the dialog with ticks, a search that the groups' counts follow and a tab
// per group (the tab it fits, else a new one named after it), programs a
// tab holds greyed, and taken into the tabs in one step that the notice
// line tells and undoes: continuation tabs "<Name> 2" past 50 entries, no
// tab past 30, " (2)" for a name a tab holds, and nothing a tab holds
// already. The system's list is made for each test: desktop entries in
// applications folders of the test's own on Linux, shortcuts in the Start
// menu on Windows (under Wine).

#include "edithistory.h"
#include "tabflow.h"
#include "importdialog.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "programcatalog.h"
#include "windowdriver.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

#ifdef Q_OS_WIN
#include "shellshortcut.h"

#include <objbase.h>
#else
#include "scopedenvironment.h"
#endif

using namespace WindowDriver;

namespace {
// Compared for equality in chooseImport, so the blank and the one-character ellipsis have to match
// the menu's text exactly. The dialog's own title is the same words without them.
const QString MenuText = QStringLiteral("Programme übernehmen …");

// A group's text ends in a count that changes with the search, "Spiele (3)" and then "Spiele (1)",
// so the name is matched as a prefix together with " (". The bracket keeps a group whose name only
// begins with `group` from matching. Hidden groups are found too; nullptr means there is none, and
// callers that go on to use the item check for it.
QTreeWidgetItem *groupItem(QTreeWidget *tree, const QString &group)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0).startsWith(group + QStringLiteral(" (")))
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// A null `group` is allowed and gives nullptr, so the result of groupItem can be passed on
// unchecked. The name has to match in full, and a program the search hides is still found.
QTreeWidgetItem *programItem(QTreeWidgetItem *group, const QString &name)
{
    for (int i = 0; group && i < group->childCount(); ++i) {
        if (group->child(i)->text(0) == name)
            return group->child(i);
    }
    return nullptr;
}

// Names come in the tree's order, so a comparison also checks the sorting. With `shownOnly` the
// programs hidden by a search are left out. A null group gives an empty list.
QStringList childNames(const QTreeWidgetItem *group, bool shownOnly = false)
{
    QStringList names;
    for (int i = 0; group && i < group->childCount(); ++i) {
        if (!shownOnly || !group->child(i)->isHidden())
            names << group->child(i)->text(0);
    }
    return names;
}

// The choice of tab is a combo box set as a widget into column 1 of the group's row, not item
// text, so it is reached through itemWidget. The result is nullptr if that cell has no combo box.
QComboBox *targetOf(QTreeWidget *tree, QTreeWidgetItem *group)
{
    return qobject_cast<QComboBox *>(tree->itemWidget(group, 1));
}

// The groups' texts as shown.
QStringList shownGroups(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // A group without a match is hidden and stays in the tree, so the item count alone would
        // not tell what the user sees.
        if (!tree->topLevelItem(i)->isHidden())
            texts << tree->topLevelItem(i)->text(0);
    }
    return texts;
}

// The button is looked up from the tree's window, so a Choice, which is handed only the tree, can
// ask for it.
bool canTake(const QTreeWidget *tree)
{
    return tree->window()->findChild<QPushButton *>(QStringLiteral("takeButton"))->isEnabled();
}

// A group that is missing fails the test, but QVERIFY2 returns only from this helper: the groups
// after it stay unticked and the caller carries on.
void tickGroups(QTreeWidget *tree, const QStringList &groups)
{
    for (const QString &group : groups) {
        QTreeWidgetItem *item = groupItem(tree, group);
        QVERIFY2(item, qPrintable(group));
        item->setCheckState(0, Qt::Checked);
    }
}

// What the user does in the dialog, given its tree; then "Übernehmen".
using Choice = std::function<void(QTreeWidget *tree)>;
} // namespace

// Each test fills the system's list with addProgram, opens the window over tabs written to disk,
// queues what is to happen in the dialog, and only then calls chooseImport, which opens the dialog
// and waits until the queue is used up. Results are read afterwards from the window, from the INI
// files and from the texts of the message boxes. The order matters: the answers have to be queued
// before the dialog opens.
class TestProgramImport : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() override;
    void cleanup() override;
    void cleanupTestCase() override;

    void dialogShowsGroupsTicksSearchAndTabs();
    void groupsGoToTheTabsTheyFit_data();
    void groupsGoToTheTabsTheyFit();
    void programsInTabsAreGreyed_data();
    void programsInTabsAreGreyed();
    void groupCountsFollowTheSearch_data();
    void groupCountsFollowTheSearch();
    void cancelWritesNothing();
    void takenProgramsGoToTheirTabs();
    void noticeTellsWhatWentWhere_data();
    void noticeTellsWhatWentWhere();
    void fullTabsGoOnAndTabsRunOut();
    void listingStopsAtItsLimit();

private:
    // Puts a program into the system's list under `group` and returns its
    // path as the list gives it.
    QString addProgram(const QString &group, const QString &name);
    // Something the system lists that is no program of its list.
    void addNoProgram(const QString &group, const QString &name);
    // Opens the window over these tabs and their entries.
    void openWindow(const QStringList &tabNames, const QHash<QString, QStringList> &entries = {});
    // Queues the answer to the dialog: `choice`, then "Übernehmen".
    void answerDialog(const Choice &choice);
    // Chooses "Programme übernehmen …" in the "Standard" menu.
    void chooseImport();

    // Made by openWindow, and dropped first in cleanup, while the folders and the environment it
    // worked with still stand.
    std::unique_ptr<MainWindow> m_window;
#ifdef Q_OS_WIN
    // The Start menu folders made for a test, removed after it.
    QStringList m_madeFolders;
#else
    // Lives for one test: init makes it before the window exists, cleanup drops it after the
    // window is gone.
    std::unique_ptr<ScopedEnvironment> m_environment;
#endif
    // Counts the files made and goes into their names, so two programs of the same name still get
    // files of their own. It is not set back between tests. On Linux it also picks the folder: odd
    // numbers go to the user's, even ones to the system's.
    int m_made = 0;
};

// COM has to be initialised on this thread before shell links can be made. SUCCEEDED also accepts
// S_FALSE, the answer when the thread was initialised already; that counts as a call to be
// balanced too, which cleanupTestCase does.
void TestProgramImport::initTestCase()
{
#ifdef Q_OS_WIN
    QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
#endif
}

// Balances the CoInitializeEx of initTestCase. The base class is called last here, the reverse of
// init.
void TestProgramImport::cleanupTestCase()
{
#ifdef Q_OS_WIN
    CoUninitialize();
#endif
    LauncherTestCase::cleanupTestCase();
}

// The base class goes first, since the paths below are made from m_dir. The variables are set
// before any window exists; tests open theirs later through openWindow.
void TestProgramImport::init()
{
    LauncherTestCase::init();
#ifndef Q_OS_WIN
    // The test's own data folders, and no others.
    m_environment = std::make_unique<ScopedEnvironment>();
    // The XDG rules look for desktop entries in "applications" below these folders, which is where
    // addProgram puts them: home/applications for the user, system/applications for the system.
    // encodeName gives the bytes of a file name as the platform expects them.
    m_environment->set("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
    m_environment->set("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath(QStringLiteral("system"))));
#endif
}

// The window goes before the things it uses, and the base class comes last.
void TestProgramImport::cleanup()
{
    m_window.reset();
#ifdef Q_OS_WIN
    // qAsConst keeps the loop from detaching, and so copying, the list.
    for (const QString &folder : qAsConst(m_madeFolders))
        QDir(folder).removeRecursively();
    m_madeFolders.clear();
#else
    m_environment.reset();
#endif
    LauncherTestCase::cleanup();
}

#ifdef Q_OS_WIN
// Returns the path of the shortcut, not of its target, since the shortcut is what the tests expect
// to be stored in a tab. An empty string means that the program could not be added; callers check
// for it.
QString TestProgramImport::addProgram(const QString &group, const QString &name)
{
    const QString folder = ProgramCatalog::systemFolders().value(0) + QLatin1Char('/') + group;
    // A folder is noted only if it did not exist before. As cleanup removes the noted folders with
    // all they hold, this check is what keeps it from deleting a folder of the user's own Start
    // menu. A second program of the same group finds the folder noted and goes straight on.
    if (!m_madeFolders.contains(folder)) {
        if (QFileInfo::exists(folder))
            return QString(); // the Start menu has a folder of that name: not the test's to fill
        m_madeFolders << folder;
    }
    // Every shortcut gets a target file of its own, so no two programs of a test lead to the same
    // file.
    const QString target = m_dir->touch(QStringLiteral("progs/%1.exe").arg(++m_made));
    const QString link = folder + QLatin1Char('/') + name + QStringLiteral(".lnk");
    return ShellShortcut::make(link, target) ? link : QString();
}

// The group's folder has to exist already, because opening a QFile for writing makes no folders:
// call addProgram for the same group first.
void TestProgramImport::addNoProgram(const QString &group, const QString &name)
{
    // Only shortcuts are programs of the Start menu.
    QFile file(ProgramCatalog::systemFolders().value(0) + QLatin1Char('/') + group + QLatin1Char('/') + name
               + QStringLiteral(".url"));
    // A failure here ends only this helper, though the test is marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=https://example.org\r\n");
}
#else
namespace {
// The main category the catalog gives the group of.
QByteArray categoryOf(const QString &group)
{
    // Goes from the group's name back to a desktop entry category, so that tests can speak of
    // groups alone. A test that uses a further group needs a line here.
    static const QHash<QString, QByteArray> categories{
        {QStringLiteral("Büro"), "Office;"},          {QStringLiteral("Spiele"), "Game;"},
        {QStringLiteral("Multimedia"), "AudioVideo;"}, {QStringLiteral("Grafik"), "Graphics;"},
        {QStringLiteral("Internet"), "Network;"},      {QStringLiteral("Bildung"), "Education;"},
        {QStringLiteral("Zubehör"), "Utility;"},
    };
    // An unknown group gives an empty value, and qFatal then ends the run. Without that, a
    // mistyped name would yield an entry with no category and a failure far from its cause.
    const QByteArray category = categories.value(group);
    if (category.isEmpty())
        qFatal("no category for the group %s", qPrintable(group));
    return category;
}
} // namespace

QString TestProgramImport::addProgram(const QString &group, const QString &name)
{
    // Half in the user's folder, half in the system's.
    const QString folder = ++m_made % 2 ? QStringLiteral("home") : QStringLiteral("system");
    // The first program made is home/applications/p1.desktop, the second
    // system/applications/p2.desktop, so a group of two or more usually draws on both folders. The
    // command runs `sh`, which a Unix system has, so the entry names a program that exists.
    return m_dir->touch(QStringLiteral("%1/applications/p%2.desktop").arg(folder).arg(m_made),
                        "[Desktop Entry]\nType=Application\nName=" + name.toUtf8()
                            + "\nExec=sh -c true\nCategories=" + categoryOf(group) + "\n");
}

// Makes three entries that are complete but for the one reason to leave each of them out. If one
// were listed all the same, the group's count would give it away: "Büro (3)" instead of "Büro
// (2)".
void TestProgramImport::addNoProgram(const QString &group, const QString &name)
{
    // Hidden, not for menus, and not an application: left out as a drop leaves them out.
    const QByteArray head = "[Desktop Entry]\nName=" + name.toUtf8() + "\nCategories=" + categoryOf(group) + "\n";
    // The number goes up once here, and the two entries below use it again; their names differ by
    // the prefix.
    m_dir->touch(QStringLiteral("home/applications/hidden%1.desktop").arg(++m_made),
                 head + "Type=Application\nExec=sh -c true\nHidden=true\n");
    m_dir->touch(QStringLiteral("home/applications/nodisplay%1.desktop").arg(m_made),
                 head + "Type=Application\nExec=sh -c true\nNoDisplay=true\n");
    m_dir->touch(QStringLiteral("system/applications/link%1.desktop").arg(m_made),
                 head + "Type=Link\nURL=https://example.org\n");
}
#endif

// The files are written first, as the window is built over what they hold. The keys of `entries`
// are tab names and the values are stored entries in the form joinEntry gives. A tab named only in
// `tabNames` gets no entries.
void TestProgramImport::openWindow(const QStringList &tabNames, const QHash<QString, QStringList> &entries)
{
    m_dir->writeMainIni(tabNames);
    for (auto tab = entries.cbegin(); tab != entries.cend(); ++tab)
        m_dir->writeTab(tab.key(), tab.value());
    m_window = std::make_unique<MainWindow>();
}

// Only queues the answer; nothing runs until chooseImport opens the dialog. What a choice captures
// by reference therefore has to live until chooseImport has returned.
void TestProgramImport::answerDialog(const Choice &choice)
{
    // `choice` is captured by value because the function object passed in may be a temporary that
    // is gone when the step runs.
    m_answerer->then([choice](QWidget *widget) {
        auto *tree = widget->findChild<QTreeWidget *>(QStringLiteral("programTree"));
        QVERIFY(tree);
        // The listing may still be going on when the dialog opens.
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        choice(tree);
        // Reached even if a check inside the choice failed, since that returns only from the
        // choice. click() does nothing on a disabled button, so with nothing ticked the dialog
        // stays open and needs another queued answer to close it.
        widget->findChild<QPushButton *>(QStringLiteral("takeButton"))->click();
    });
}

// Needs its answers queued beforehand. It returns once all of them have been used, message boxes
// included, so the caller can compare results straight away.
void TestProgramImport::chooseImport()
{
    QMenu *menu = button(*m_window, "pushButton_5")->menu();
    QVERIFY(menu);
    QAction *item = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == MenuText)
            item = action;
    }
    QVERIFY2(item, "the \"Standard\" menu offers the import");
    item->trigger();
    // Fails after the usual timeout if a queued answer was never asked for, for example when an
    // expected message box did not appear.
    QTRY_COMPARE(m_answerer->pending(), 0);
}

// What the dialog shows is gathered as text in `seen` and compared after it has closed. A failed
// QCOMPARE inside the lambda would only leave the lambda, while the list compared at the end shows
// which step differed.
void TestProgramImport::dialogShowsGroupsTicksSearchAndTabs()
{
    // Added out of alphabetical order on purpose, so that the order seen in the tree can only come
    // from sorting. The same goes for the games below.
    for (const char *name : {"Textverarbeitung", "Tabelle"})
        QVERIFY(!addProgram(QStringLiteral("Büro"), QString::fromUtf8(name)).isEmpty());
    for (const char *name : {"Schach", "Mühle", "Dame"})
        QVERIFY(!addProgram(QStringLiteral("Spiele"), QString::fromUtf8(name)).isEmpty());
    QVERIFY(!addProgram(QStringLiteral("Zubehör"), QStringLiteral("Rechner")).isEmpty());
    addNoProgram(QStringLiteral("Büro"), QStringLiteral("Versteckt"));
    // "spiele" in lower case shows that a group finds the tab of its name whatever the case.
    openWindow({QStringLiteral("spiele"), QStringLiteral("Tools")});
    QStringList seen;

    answerDialog([&seen](QTreeWidget *tree) {
        QWidget *dialog = tree->window();
        seen << dialog->windowTitle();
        QTreeWidgetItem *office = groupItem(tree, QStringLiteral("Büro"));
        QTreeWidgetItem *games = groupItem(tree, QStringLiteral("Spiele"));
        QTreeWidgetItem *tools = groupItem(tree, QStringLiteral("Zubehör"));
        // With a group missing, the groups that are there go into `seen`; the comparison then
        // fails and names them, and no null item is used below.
        if (!office || !games || !tools) {
            seen << shownGroups(tree);
            return;
        }
        // As the system groups them, in German order; what is no program is left out.
        seen << office->text(0) + QLatin1Char(':') + childNames(office).join(QLatin1Char(','));
        seen << games->text(0) + QLatin1Char(':') + childNames(games).join(QLatin1Char(','));
        // A group goes to the tab it fits, else to a new one of its name.
        seen << targetOf(tree, games)->currentText() + QLatin1Char('|') + targetOf(tree, office)->currentText()
                + QLatin1Char('|') + targetOf(tree, tools)->currentText();
        // Everything the choice offers, in its order: the new tab first, then the window's tabs
        // from left to right.
        QStringList offered;
        for (int i = 0; i < targetOf(tree, office)->count(); ++i)
            offered << targetOf(tree, office)->itemText(i);
        seen << offered.join(QLatin1Char(','));
        // Nothing ticked: nothing to take.
        seen << QString::number(canTake(tree));

        // A search shows the matches, letters in order as the launcher finds them.
        dialog->findChild<QLineEdit *>(QStringLiteral("searchLine"))->setText(QStringLiteral("mh"));
        // "mh" fits Mühle, which has an m and later an h. Neither office program has an m, so that
        // group is hidden. The text is "Mühle|11": the first 1 says that "Büro" is hidden, the
        // second that "Spiele" is expanded.
        seen << childNames(games, true).join(QLatin1Char(',')) + QLatin1Char('|')
                + QString::number(office->isHidden()) + QString::number(games->isExpanded());
        // A group's tick takes what it shows.
        games->setCheckState(0, Qt::Checked);
        // childNames is called without `shownOnly`, so it also shows that hidden programs are
        // still in the tree. The digits are "2011": Mühle checked (2), the hidden Schach not (0),
        // the group partially checked (1), and the button enabled (1).
        seen << childNames(games).join(QLatin1Char(',')) + QLatin1Char('|')
                + QString::number(programItem(games, QStringLiteral("Mühle"))->checkState(0))
                + QString::number(programItem(games, QStringLiteral("Schach"))->checkState(0))
                + QString::number(games->checkState(0)) + QString::number(canTake(tree));
        // Clearing the search leaves the tick of Mühle in place; the count of 3 below depends on
        // it.
        dialog->findChild<QLineEdit *>(QStringLiteral("searchLine"))->clear();
        // A program's tick tells its group's.
        programItem(games, QStringLiteral("Dame"))->setCheckState(0, Qt::Checked);
        programItem(games, QStringLiteral("Schach"))->setCheckState(0, Qt::Checked);
        // Reads "203 Programme ausgewählt", which is three values run together: 2 for the checked
        // group, 0 for "Büro" no longer hidden, then the label's text with its count of 3.
        seen << QString::number(games->checkState(0)) + QString::number(office->isHidden())
                + dialog->findChild<QLabel *>(QStringLiteral("countLabel"))->text();
        // Ticked and unticked again, the group has to leave its program as it was before:
        // unchecked, "0".
        tools->setCheckState(0, Qt::Checked);
        tools->setCheckState(0, Qt::Unchecked);
        seen << QString::number(programItem(tools, QStringLiteral("Rechner"))->checkState(0));
        // Nothing ticked again: "Übernehmen" cannot be clicked, and the dialog stays.
        games->setCheckState(0, Qt::Unchecked);
        // The first 0 is the disabled button, the second the count in the label's own text.
        seen << QString::number(canTake(tree)) + dialog->findChild<QLabel *>(QStringLiteral("countLabel"))->text();
    });
    // Queued after the answer above because that one cannot close the dialog: its last click meets
    // a disabled button. This second answer ends it.
    m_answerer->rejectDialog();
    chooseImport();

    // One line for each addition to `seen`, in the same order. A step added to the lambda needs
    // its line at the same place here.
    const QStringList expected{
        QStringLiteral("Programme übernehmen"),
        QStringLiteral("Büro (2):Tabelle,Textverarbeitung"),
        QStringLiteral("Spiele (3):Dame,Mühle,Schach"),
        QStringLiteral("spiele|Neuer Tab „Büro“|Tools"),
        QStringLiteral("Neuer Tab „Büro“,spiele,Tools"),
        QStringLiteral("0"),
        QStringLiteral("Mühle|11"),
        QStringLiteral("Dame,Mühle,Schach|20%1").arg(int(Qt::PartiallyChecked)) + QStringLiteral("1"),
        QStringLiteral("%1").arg(int(Qt::Checked)) + QStringLiteral("03 Programme ausgewählt"),
        QStringLiteral("0"),
        QStringLiteral("00 Programme ausgewählt"),
    };
    QCOMPARE(seen, expected);
    // Closing the dialog has to leave no message box behind, and the tabs as they were.
    QCOMPARE(m_answerer->boxTexts(), QStringList());
    QCOMPARE(tabTitles(*m_window), (QStringList{"spiele", "Tools"}));
}

void TestProgramImport::groupsGoToTheTabsTheyFit_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("group");
    // What the group's tab choice shows.
    QTest::addColumn<QString>("target");

    const QStringList standard = IniStore::defaultTabNames();
    // The default tabs with one renamed in its place. "Office" has to be among the defaults, since
    // replace() needs a valid index and indexOf gives -1 for a missing name.
    QStringList renamed = standard;
    renamed.replace(renamed.indexOf(QStringLiteral("Office")), QStringLiteral("Arbeit"));
    QTest::newRow("Büro into Office") << standard << "Büro" << "Office";
    QTest::newRow("Zubehör into Tools") << standard << "Zubehör" << "Tools";
    QTest::newRow("Multimedia into AudioVisuell") << standard << "Multimedia" << "AudioVisuell";
    QTest::newRow("Bildung, no tab of its kind") << standard << "Bildung" << "Neuer Tab „Bildung“";
    // Both tabs would do for "Büro": "Office" by its kind and "büro" by its name. The name wins,
    // even in another case and further to the right.
    QTest::newRow("own name, other case") << QStringList{"Office", "büro"} << "Büro" << "büro";
    // Once "Office" is called "Arbeit", nothing links it to the group any more, so a new tab is
    // offered.
    QTest::newRow("Office renamed") << renamed << "Büro" << "Neuer Tab „Büro“";
}

// Checks both what the dialog offers and what then happens: the tab shown in the choice has to be
// the one that gets the program.
void TestProgramImport::groupsGoToTheTabsTheyFit()
{
    QFETCH(QStringList, tabs);
    QFETCH(QString, group);
    QFETCH(QString, target);
    QVERIFY(!addProgram(group, QStringLiteral("Programm")).isEmpty());
    openWindow(tabs);
    QString shown;
    answerDialog([&](QTreeWidget *tree) {
        QTreeWidgetItem *item = groupItem(tree, group);
        QVERIFY2(item, qPrintable(shownGroups(tree).join(QLatin1Char(','))));
        shown = targetOf(tree, item)->currentText();
        item->setCheckState(0, Qt::Checked);
    });
    chooseImport();
    QCOMPARE(shown, target);
    // The fitting tab takes it; the new one goes after the others.
    const QString tab = target.startsWith(QStringLiteral("Neuer Tab")) ? group : target;
    // A tab that was there leaves the list unchanged, while a new one is expected at its end. For
    // the row "Office renamed" that is the renamed list followed by "Büro".
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), tabs.contains(tab) ? tabs : tabs + QStringList{tab});
    // value(0) gives an empty entry if the tab holds nothing, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(IniStore::entries(IniStore::tabFilePath(tab)).value(0).name, QStringLiteral("Programm"));
}

void TestProgramImport::programsInTabsAreGreyed_data()
{
    // How the tab "Office" stores the path of the program "Textverarbeitung".
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("held");

    // The first column is only a keyword. The path itself depends on files that the test function
    // makes, so it is worked out there.
    QTest::newRow("as listed") << "listed" << true;
    QTest::newRow("written otherwise") << "otherwise" << true;
    QTest::newRow("relative to the working folder") << "relative" << true;
    QTest::newRow("another program") << "other" << false;
}

void TestProgramImport::programsInTabsAreGreyed()
{
    QFETCH(QString, stored);
    QFETCH(bool, held);
    const QString text = addProgram(QStringLiteral("Büro"), QStringLiteral("Textverarbeitung"));
    const QString sheet = addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle"));
    const QString chess = addProgram(QStringLiteral("Spiele"), QStringLiteral("Schach"));
    QVERIFY(!text.isEmpty() && !sheet.isEmpty() && !chess.isEmpty());
    const QFileInfo info(text);
    // "otherwise" puts "/./" before the file name and uses the platform's separators, which gives
    // another text for the same file. "relative" leaves out the folder of the test. The last case
    // is a different file altogether.
    const QString path = stored == QStringLiteral("listed")    ? text
                       : stored == QStringLiteral("otherwise") ? QDir::toNativeSeparators(
                             info.path() + QStringLiteral("/./") + info.fileName())
                       : stored == QStringLiteral("relative")  ? QDir(m_dir->path()).relativeFilePath(text)
                                                               : m_dir->touch(QStringLiteral("progs/andere.exe"));
    // Makes sure that the row tests what its name says: on Windows, for example, relativeFilePath
    // gives an absolute path back if the two lie on different drives.
    QVERIFY(QDir::isRelativePath(path) == (stored == QStringLiteral("relative")));
    // Named "Mein Text", unlike the listed program, so only the path can show that the tab holds
    // it.
    const QStringList office{IniStore::joinEntry(QStringLiteral("Mein Text"), path, QString(), QString())};
    // Schach is stored as listed in every row, so the group "Spiele" is wholly held each time,
    // whatever happens to "Büro".
    const QStringList games{IniStore::joinEntry(QStringLiteral("Schach"), chess, QString(), QString())};
    openWindow({QStringLiteral("Office"), QStringLiteral("Spiele")},
               {{QStringLiteral("Office"), office}, {QStringLiteral("Spiele"), games}});

    QStringList seen;
    answerDialog([&](QTreeWidget *tree) {
        QTreeWidgetItem *officeGroup = groupItem(tree, QStringLiteral("Büro"));
        QTreeWidgetItem *gamesGroup = groupItem(tree, QStringLiteral("Spiele"));
        QVERIFY(officeGroup && gamesGroup);
        QTreeWidgetItem *item = programItem(officeGroup, QStringLiteral("Textverarbeitung"));
        // Held: ticked, greyed, and the tooltip names the tab.
        seen << QString::number(item->checkState(0)) + QString::number(item->flags().testFlag(Qt::ItemIsEnabled))
                + QLatin1Char('|') + item->toolTip(0).section(QLatin1Char('\n'), 0, 0);
        // A group all of whose programs are held is there as they are.
        seen << QString::number(gamesGroup->checkState(0))
                + QString::number(gamesGroup->flags().testFlag(Qt::ItemIsEnabled))
                + QString::number(programItem(gamesGroup, QStringLiteral("Schach"))->flags().testFlag(Qt::ItemIsEnabled))
                + QString::number(canTake(tree));
        // The group's tick takes the others, and its own shows them all taken.
        officeGroup->setCheckState(0, Qt::Checked);
        // The program is checked in either case, so the label tells the difference: 1 when only
        // Tabelle is new, 2 when Textverarbeitung is taken as well.
        seen << QString::number(item->checkState(0)) + QString::number(officeGroup->checkState(0))
                + tree->window()->findChild<QLabel *>(QStringLiteral("countLabel"))->text();
    });
    chooseImport();

    const QString checked = QString::number(int(Qt::Checked));
    const QString disabled = QString::number(false);
    // Flags and states are run together as digits, with 2 for checked and 0 for disabled. For a
    // held program the lines are "20|Schon im Tab „Office“", "2000" and "221 Programm ausgewählt";
    // the last digit of "2000" says that there is nothing to take yet.
    const QStringList expected{
        held ? checked + disabled + QStringLiteral("|Schon im Tab „Office“")
             : QStringLiteral("01|") + QDir::toNativeSeparators(text),
        checked + disabled + disabled + QStringLiteral("0"),
        held ? checked + checked + QStringLiteral("1 Programm ausgewählt")
             : checked + checked + QStringLiteral("2 Programme ausgewählt"),
    };
    QCOMPARE(seen, expected);
    // What was held stays as it was; nothing is told of it.
    QStringList taken = office;
    // New entries follow the one already there, in the group's order: Tabelle before
    // Textverarbeitung.
    taken << IniStore::joinEntry(QStringLiteral("Tabelle"), sheet, QString(), QString());
    if (!held)
        taken << IniStore::joinEntry(QStringLiteral("Textverarbeitung"), text, QString(), QString());
    // Compares the stored text itself, so a held path has to keep its spelling, "/./" or relative
    // form included.
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Office"))), taken);
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))), games);
    // Programs greyed from the start do not count as left out, so no box speaks of them.
    QCOMPARE(m_answerer->boxTexts(), QStringList());
}

void TestProgramImport::groupCountsFollowTheSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("groups");

    // The counts are those of the five programs the test makes: two in "Büro" and three in
    // "Spiele".
    QTest::newRow("no search") << "" << QStringList{"Büro (2)", "Spiele (3)"};
    QTest::newRow("one program") << "schach" << QStringList{"Spiele (1)"};
    QTest::newRow("letters in order") << "mh" << QStringList{"Spiele (1)"};
    // Tabelle and Tarock begin with "ta", while Textverarbeitung has a t and an a further on.
    // Schach and Mühle have no t, so "Spiele" falls from 3 to 1.
    QTest::newRow("in both groups") << "ta" << QStringList{"Büro (2)", "Spiele (1)"};
    // An empty list means that both groups are hidden, not shown with a count of 0.
    QTest::newRow("nothing") << "xyz" << QStringList();
}

// Queues its own step instead of using answerDialog, which would end with a click on "Übernehmen".
void TestProgramImport::groupCountsFollowTheSearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, groups);
    for (const char *name : {"Textverarbeitung", "Tabelle"})
        QVERIFY(!addProgram(QStringLiteral("Büro"), QString::fromUtf8(name)).isEmpty());
    for (const char *name : {"Schach", "Mühle", "Tarock"})
        QVERIFY(!addProgram(QStringLiteral("Spiele"), QString::fromUtf8(name)).isEmpty());
    openWindow({QStringLiteral("Tools")});
    QStringList found;
    QStringList afterwards;
    m_answerer->then([&](QWidget *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("programTree"));
        auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("searchLine"));
        search->setText(query);
        // Read while the search stands and once more after it is cleared, which shows that the
        // counts follow in both directions.
        found = shownGroups(tree);
        search->clear();
        afterwards = shownGroups(tree);
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    });
    chooseImport();
    QCOMPARE(found, groups);
    QCOMPARE(afterwards, (QStringList{"Büro (2)", "Spiele (3)"}));
}

void TestProgramImport::cancelWritesNothing()
{
    QVERIFY(!addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle")).isEmpty());
    openWindow({QStringLiteral("Tools")});
    // "Büro" fits no tab here, so taking it would add a tab and change this file. Comparing its
    // bytes therefore shows whether Cancel held the change back.
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());
    m_answerer->then([](QWidget *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("programTree"));
        groupItem(tree, QStringLiteral("Büro"))->setCheckState(0, Qt::Checked);
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    });
    chooseImport();
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
    QCOMPARE(tabTitles(*m_window), QStringList{QStringLiteral("Tools")});
}

// Follows one import from start to end: programs go to a new tab and to one already there, another
// launcher writes in between, and the step is undone, redone and finally refused. Each part starts
// from the state the one before has left.
void TestProgramImport::takenProgramsGoToTheirTabs()
{
    const QString text = addProgram(QStringLiteral("Büro"), QStringLiteral("Textverarbeitung"));
    const QString sheet = addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle"));
    const QString chess = addProgram(QStringLiteral("Spiele"), QStringLiteral("Schach"));
    const QString mill = addProgram(QStringLiteral("Spiele"), QStringLiteral("Mühle"));
    const QString draughts = addProgram(QStringLiteral("Spiele"), QStringLiteral("Dame"));
    QVERIFY(!text.isEmpty() && !sheet.isEmpty() && !chess.isEmpty() && !mill.isEmpty() && !draughts.isEmpty());
    // "Spiele" holds Schach already, and another program named Mühle.
    const QString otherMill = m_dir->touch(QStringLiteral("progs/muehle.exe"));
    const QStringList games{IniStore::joinEntry(QStringLiteral("Schach"), chess, QString(), QString()),
                            IniStore::joinEntry(QStringLiteral("mühle"), otherMill, QString(), QString())};
    openWindow({QStringLiteral("Spiele"), QStringLiteral("Tools")}, {{QStringLiteral("Spiele"), games}});
    // Has the path of the listed program, so the import has to recognise it as the same one.
    const IniStore::Entry dame{QStringLiteral("Dame"), draughts, QString(), QString()};
    const QStringList gamesMeanwhile = games + QStringList{IniStore::joinEntry(dame.name, draughts, QString(), QString())};

    // The entry is added after the dialog has opened and the groups are ticked, but before
    // answerDialog clicks the button. The dialog therefore still counts Dame, and only the writing
    // step can notice that it is in the tab.
    answerDialog([&](QTreeWidget *tree) {
        groupItem(tree, QStringLiteral("Büro"))->setCheckState(0, Qt::Checked);
        groupItem(tree, QStringLiteral("Spiele"))->setCheckState(0, Qt::Checked);
        // Meanwhile another launcher puts Dame into "Spiele".
        QCOMPARE(IniStore::appendEntries(IniStore::tabFilePath(QStringLiteral("Spiele")), {dame}).size(), 1);
    });
    m_answerer->pressBox(QMessageBox::Ok); // what was not taken
    chooseImport();

    // Window and file are checked separately, since the new tab has to show up in both.
    QCOMPARE(tabTitles(*m_window), (QStringList{"Spiele", "Tools", "Büro"}));
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Spiele", "Tools", "Büro"}));
    // The new tab is shown, in the order of its group.
    QCOMPARE(tabs(*m_window)->currentTabName(), QStringLiteral("Büro"));
    QCOMPARE(currentNames(*m_window), (QStringList{"Tabelle", "Textverarbeitung"}));
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Büro"))),
             (QStringList{IniStore::joinEntry(QStringLiteral("Tabelle"), sheet, QString(), QString()),
                          IniStore::joinEntry(QStringLiteral("Textverarbeitung"), text, QString(), QString())}));
    // Schach was there when the dialog showed it, Dame by the time it was
    // taken; the second Mühle is told apart.
    const QString millAgain = IniStore::joinEntry(QStringLiteral("Mühle (2)"), mill, QString(), QString());
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))),
             gamesMeanwhile + QStringList{millAgain});
    // "Mühle" differs from the "mühle" already there only by case and still gets the " (2)".
    QCOMPARE(shownNames(*m_window, 0), (QStringList{"Schach", "mühle", "Dame", "Mühle (2)"}));
    // Four were ticked: Tabelle, Textverarbeitung, Dame and Mühle. Schach was greyed and is not
    // counted, and Dame came too late, which leaves three.
    QCOMPARE(m_answerer->boxTexts(),
             QStringList{QStringLiteral("Von 4 Programmen wurden 3 übernommen.\n„Dame“ steht schon im Tab „Spiele“.")});
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
             QStringLiteral("3 Programme übernommen: 2 in den neuen Tab „Büro“ und 1 in „Spiele“."));

    // One step: undone, the entries go and the tab made for them; redone, all comes back.
    const QStringList gamesAfter = IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele")));
    EditHistory *history = m_window->findChild<EditHistory *>();
    QAction *undo = history->undoAction();
    // Counts the three programs taken, not the four ticked.
    QCOMPARE(undo->text(), QStringLiteral("Rückgängig: Übernehmen von 3 Programmen"));
    undo->trigger();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Spiele", "Tools"}));
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Spiele", "Tools"}));
    // Undo also removes the file of the tab it takes away, not just the tab's name from the list.
    QVERIFY(!QFile::exists(IniStore::tabFilePath(QStringLiteral("Büro"))));
    // The other launcher's Dame stays. Undo takes out what this step added and does not put back
    // an older copy of the file.
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))), gamesMeanwhile);
    history->redoAction()->trigger();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Spiele", "Tools", "Büro"}));
    QCOMPARE(shownNames(*m_window, 2), (QStringList{"Tabelle", "Textverarbeitung"}));
    // Redo has to restore the very same entries, with "Mühle (2)" under its changed name.
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))), gamesAfter);
    // Someone removes one of them: nothing is taken back, and the user is told why.
    QVERIFY(IniStore::removeEntry(IniStore::tabFilePath(QStringLiteral("Büro")),
                                  {1, IniStore::Entry{QStringLiteral("Tabelle"), sheet, QString(), QString()}})
            == IniStore::Outcome::Done);
    // Queued before the undo is triggered, as the box has to find its answer waiting.
    m_answerer->pressBox(QMessageBox::Ok);
    undo->trigger();
    QTRY_COMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts().last(), QStringLiteral("Übernehmen von 3 Programmen lässt sich nicht rückgängig "
                                                           "machen: Der Eintrag „Tabelle“ wurde inzwischen geändert "
                                                           "oder entfernt."));
    // Textverarbeitung could still have been taken back but stays, because one changed entry stops
    // the whole step.
    QCOMPARE(shownNames(*m_window, 2), QStringList{QStringLiteral("Textverarbeitung")});
}

void TestProgramImport::noticeTellsWhatWentWhere_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("notice");

    // The wording depends on the numbers: a single program is named, several are counted, and with
    // more than one tab the total comes first.
    QTest::newRow("one program, a fitting tab")
        << QStringList{"Tools"} << QStringList{"Zubehör"} << "„Rechner“ wurde in den Tab „Tools“ übernommen.";
    QTest::newRow("one program, a new tab")
        << QStringList{"Office"} << QStringList{"Spiele"} << "„Schach“ wurde in den neuen Tab „Spiele“ übernommen.";
    QTest::newRow("one tab") << QStringList{"Office"} << QStringList{"Büro"}
                             << "2 Programme in den Tab „Office“ übernommen.";
    QTest::newRow("two tabs") << QStringList{"Office", "Tools"} << QStringList{"Büro", "Zubehör"}
                              << "3 Programme übernommen: 2 in „Office“ und 1 in „Tools“.";
    // Three targets are named and the rest is summed up. Büro gives 2 to "Office", Grafik and
    // Internet 1 each to new tabs, and Multimedia, Spiele and Zubehör 3 to three more: 2 + 1 + 1 +
    // 3 = 7.
    QTest::newRow("more tabs than are named")
        << QStringList{"Office", "Tools"}
        << QStringList{"Büro", "Grafik", "Internet", "Multimedia", "Spiele", "Zubehör"}
        << "7 Programme übernommen: 2 in „Office“, 1 in den neuen Tab „Grafik“, 1 in den neuen Tab „Internet“ "
           "und 3 in 3 weitere Tabs.";
}

void TestProgramImport::noticeTellsWhatWentWhere()
{
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, ticked);
    QFETCH(QString, notice);
    // Every row lists all seven programs; only the groups ticked differ. The notice must therefore
    // count what was taken, not what was on offer.
    const QList<QPair<QString, QString>> programs{
        {"Büro", "Tabelle"}, {"Büro", "Textverarbeitung"}, {"Zubehör", "Rechner"}, {"Spiele", "Schach"},
        {"Multimedia", "Spieler"}, {"Grafik", "Malen"}, {"Internet", "Browser"}};
    for (const auto &program : programs)
        QVERIFY(!addProgram(program.first, program.second).isEmpty());
    openWindow(tabs);
    // isHidden tells the widget's own state, even if its window is not on screen; isVisible would
    // be false in that case whatever the notice does.
    auto *line = m_window->findChild<QWidget *>(QStringLiteral("removalNotice"));
    QVERIFY(line && line->isHidden());

    answerDialog([&ticked](QTreeWidget *tree) { tickGroups(tree, ticked); });
    chooseImport();
    QVERIFY(!line->isHidden());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("noticeText"))->text(), notice);
    QCOMPARE(m_answerer->boxTexts(), QStringList());

    // Its link takes all of it back.
    emit m_window->findChild<QLabel *>(QStringLiteral("undoLink"))->linkActivated(QStringLiteral("undo"));
    QVERIFY(line->isHidden());
    // Tabs made by the import are gone again, and the ones there before keep their order.
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), tabs);
    QCOMPARE(tabTitles(*m_window), tabs);
    // The tabs began without entries, so undone they have to be empty again.
    for (const QString &tab : tabs)
        QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(tab)), QStringList());
}

void TestProgramImport::fullTabsGoOnAndTabsRunOut()
{
    // Keeps the paths in the order the programs were made; the first is needed to check the entry
    // stored last.
    QStringList games;
    for (int i = 1; i <= 3; ++i)
        games << addProgram(QStringLiteral("Spiele"), QStringLiteral("Spiel %1").arg(i));
    QVERIFY(!addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle")).isEmpty());
    // addProgram tells a failure by an empty string, so one check covers all three.
    QVERIFY(!games.contains(QString()));
    // 29 tabs, "Spiele" one entry short of full.
    QStringList names{QStringLiteral("Spiele")};
    // "Spiele" and "Tab 2" to "Tab 29" make 29 tabs, which leaves room for just one more.
    for (int i = 2; i <= 29; ++i)
        names << QStringLiteral("Tab %1").arg(i);
    openWindow(names, {{QStringLiteral("Spiele"), m_dir->existingEntries(49)}});

    answerDialog([](QTreeWidget *tree) {
        groupItem(tree, QStringLiteral("Spiele"))->setCheckState(0, Qt::Checked);
        groupItem(tree, QStringLiteral("Büro"))->setCheckState(0, Qt::Checked);
    });
    m_answerer->pressBox(QMessageBox::Ok);
    chooseImport();

    // "Büro" comes first in the dialog, and takes the 30th tab; "Spiele"
    // fills its last place and finds no room for a "Spiele 2".
    QCOMPARE(tabTitles(*m_window).size(), 30);
    QCOMPARE(tabTitles(*m_window).last(), QStringLiteral("Büro"));
    const QStringList stored = IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele")));
    // The 49 entries from the start and Spiel 1 make 50, the most a tab takes.
    QCOMPARE(stored.size(), 50);
    QCOMPARE(stored.last(), IniStore::joinEntry(QStringLiteral("Spiel 1"), games.at(0), QString(), QString()));
    QCOMPARE(m_answerer->boxTexts().size(), 1);
    // Of four ticked programs, Tabelle and Spiel 1 found a place. Each of the other two has a line
    // of its own giving both reasons: the full tab and the number of tabs.
    QCOMPARE(m_answerer->boxTexts().first(),
             QStringLiteral("Von 4 Programmen wurden 2 übernommen.\n"
                            "„Spiel 2“ wurde nicht übernommen: der Tab „Spiele“ ist voll (50 Programme) und es gibt "
                            "schon 30 Tabs.\n"
                            "„Spiel 3“ wurde nicht übernommen: der Tab „Spiele“ ist voll (50 Programme) und es gibt "
                            "schon 30 Tabs."));

    // With a tab less, the rest goes on to "Spiele 2"; Spiel 1, in
    // "Spiele" now, is not ticked again.
    tabFlow(*m_window)->closeTab(29);
    // No box is queued this time, since everything ticked is expected to find a place.
    answerDialog([](QTreeWidget *tree) { groupItem(tree, QStringLiteral("Spiele"))->setCheckState(0, Qt::Checked); });
    chooseImport();
    QCOMPARE(tabTitles(*m_window).last(), QStringLiteral("Spiele 2"));
    // Index 29 is the 30th tab again, now the continuation of "Spiele". It gets only the two
    // programs that were left over.
    QCOMPARE(shownNames(*m_window, 29), (QStringList{"Spiel 2", "Spiel 3"}));
    // The texts add up over the whole test, so 1 still means the box of the first import and none
    // from the second.
    QCOMPARE(m_answerer->boxTexts().size(), 1);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
             QStringLiteral("2 Programme in den neuen Tab „Spiele 2“ übernommen."));
}

// More program files than a listing reads: the dialog shows as many as it
// read, and says that there are more.
void TestProgramImport::listingStopsAtItsLimit()
{
    // 20 files past the limit, so the listing has to stop while there is more to read.
    constexpr int Count = ProgramCatalog::MaxFiles + 20;
    for (int i = 0; i < Count; ++i)
        QVERIFY(!addProgram(QStringLiteral("Spiele"), QStringLiteral("Spiel %1").arg(i)).isEmpty());
    openWindow({QStringLiteral("Tools")});
    // A value no listing can give, so the comparison fails if the queued step never gets this far.
    int shown = -1;
    QString note;
    m_answerer->then([&shown, &note](QWidget *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("programTree"));
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        shown = childNames(groupItem(tree, QStringLiteral("Spiele"))).size();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("catalogNote"));
        // The text counts only if the label is visible; a note that is set but not shown gives an
        // empty string and fails.
        note = label->isVisible() ? label->text() : QString();
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    });
    chooseImport();
    // The note below has the limit written out as 5.000, so a change of MaxFiles needs a change of
    // that text too.
    QCOMPARE(shown, ProgramCatalog::MaxFiles);
    QCOMPARE(note, QStringLiteral("Es werden nur die ersten 5.000 Programme angezeigt."));
}

// Runs the tests with a QApplication, which widgets need. The .moc file is included below because
// a class with Q_OBJECT defined in a .cpp file needs its generated code in the same translation
// unit.
QTEST_MAIN(TestProgramImport)
#include "tst_programimport.moc"

