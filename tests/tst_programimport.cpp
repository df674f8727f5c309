// "Programme übernehmen …": the programs the system lists, shown by group in
// the dialog with ticks, a search and a tab per group, and taken into the
// tabs in one step: new tabs named after their groups, continuation tabs
// "<Name> 2" past 50 entries, no tab past 30, " (2)" for a name a tab
// holds, and nothing a tab holds already. The system's list is made for
// each test: desktop entries in applications folders of the test's own on
// Linux, shortcuts in the Start menu on Windows (under Wine).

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
const QString MenuText = QStringLiteral("Programme übernehmen …");

QTreeWidgetItem *groupItem(QTreeWidget *tree, const QString &group)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0).startsWith(group + QStringLiteral(" (")))
            return tree->topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem *programItem(QTreeWidgetItem *group, const QString &name)
{
    for (int i = 0; group && i < group->childCount(); ++i) {
        if (group->child(i)->text(0) == name)
            return group->child(i);
    }
    return nullptr;
}

QStringList childNames(const QTreeWidgetItem *group, bool shownOnly = false)
{
    QStringList names;
    for (int i = 0; group && i < group->childCount(); ++i) {
        if (!shownOnly || !group->child(i)->isHidden())
            names << group->child(i)->text(0);
    }
    return names;
}

QComboBox *targetOf(QTreeWidget *tree, QTreeWidgetItem *group)
{
    return qobject_cast<QComboBox *>(tree->itemWidget(group, 1));
}

// What the user does in the dialog, given its tree; then "Übernehmen".
using Choice = std::function<void(QTreeWidget *tree)>;
} // namespace

class TestProgramImport : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() override;
    void cleanup() override;
    void cleanupTestCase() override;

    void dialogShowsGroupsTicksSearchAndTabs();
    void cancelWritesNothing();
    void takenProgramsGoToTheirTabs();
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

    std::unique_ptr<MainWindow> m_window;
#ifdef Q_OS_WIN
    // The Start menu folders made for a test, removed after it.
    QStringList m_madeFolders;
#else
    std::unique_ptr<ScopedEnvironment> m_environment;
#endif
    int m_made = 0;
};

void TestProgramImport::initTestCase()
{
#ifdef Q_OS_WIN
    QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
#endif
}

void TestProgramImport::cleanupTestCase()
{
#ifdef Q_OS_WIN
    CoUninitialize();
#endif
    LauncherTestCase::cleanupTestCase();
}

void TestProgramImport::init()
{
    LauncherTestCase::init();
#ifndef Q_OS_WIN
    // The test's own data folders, and no others.
    m_environment = std::make_unique<ScopedEnvironment>();
    m_environment->set("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
    m_environment->set("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath(QStringLiteral("system"))));
#endif
}

void TestProgramImport::cleanup()
{
    m_window.reset();
#ifdef Q_OS_WIN
    for (const QString &folder : qAsConst(m_madeFolders))
        QDir(folder).removeRecursively();
    m_madeFolders.clear();
#else
    m_environment.reset();
#endif
    LauncherTestCase::cleanup();
}

#ifdef Q_OS_WIN
QString TestProgramImport::addProgram(const QString &group, const QString &name)
{
    const QString folder = ProgramCatalog::systemFolders().value(0) + QLatin1Char('/') + group;
    if (!m_madeFolders.contains(folder)) {
        if (QFileInfo::exists(folder))
            return QString(); // the Start menu has a folder of that name: not the test's to fill
        m_madeFolders << folder;
    }
    const QString target = m_dir->touch(QStringLiteral("progs/%1.exe").arg(++m_made));
    const QString link = folder + QLatin1Char('/') + name + QStringLiteral(".lnk");
    return ShellShortcut::make(link, target) ? link : QString();
}

void TestProgramImport::addNoProgram(const QString &group, const QString &name)
{
    // Only shortcuts are programs of the Start menu.
    QFile file(ProgramCatalog::systemFolders().value(0) + QLatin1Char('/') + group + QLatin1Char('/') + name
               + QStringLiteral(".url"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=https://example.org\r\n");
}
#else
namespace {
QByteArray categoryOf(const QString &group)
{
    if (group == QStringLiteral("Büro"))
        return "Office;";
    if (group == QStringLiteral("Spiele"))
        return "Game;";
    return "Utility;";
}
} // namespace

QString TestProgramImport::addProgram(const QString &group, const QString &name)
{
    // Half in the user's folder, half in the system's.
    const QString folder = ++m_made % 2 ? QStringLiteral("home") : QStringLiteral("system");
    return m_dir->touch(QStringLiteral("%1/applications/p%2.desktop").arg(folder).arg(m_made),
                        "[Desktop Entry]\nType=Application\nName=" + name.toUtf8()
                            + "\nExec=sh -c true\nCategories=" + categoryOf(group) + "\n");
}

void TestProgramImport::addNoProgram(const QString &group, const QString &name)
{
    // Hidden, not for menus, and not an application: left out as a drop leaves them out.
    const QByteArray head = "[Desktop Entry]\nName=" + name.toUtf8() + "\nCategories=" + categoryOf(group) + "\n";
    m_dir->touch(QStringLiteral("home/applications/hidden%1.desktop").arg(++m_made),
                 head + "Type=Application\nExec=sh -c true\nHidden=true\n");
    m_dir->touch(QStringLiteral("home/applications/nodisplay%1.desktop").arg(m_made),
                 head + "Type=Application\nExec=sh -c true\nNoDisplay=true\n");
    m_dir->touch(QStringLiteral("system/applications/link%1.desktop").arg(m_made),
                 head + "Type=Link\nURL=https://example.org\n");
}
#endif

void TestProgramImport::openWindow(const QStringList &tabNames, const QHash<QString, QStringList> &entries)
{
    m_dir->writeMainIni(tabNames);
    for (auto tab = entries.cbegin(); tab != entries.cend(); ++tab)
        m_dir->writeTab(tab.key(), tab.value());
    m_window = std::make_unique<MainWindow>();
}

void TestProgramImport::answerDialog(const Choice &choice)
{
    m_answerer->then([choice](QWidget *widget) {
        auto *tree = widget->findChild<QTreeWidget *>(QStringLiteral("programTree"));
        QVERIFY(tree);
        // The listing may still be going on when the dialog opens.
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        choice(tree);
        widget->findChild<QPushButton *>(QStringLiteral("takeButton"))->click();
    });
}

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
    QTRY_COMPARE(m_answerer->pending(), 0);
}

void TestProgramImport::dialogShowsGroupsTicksSearchAndTabs()
{
    for (const char *name : {"Textverarbeitung", "Tabelle"})
        QVERIFY(!addProgram(QStringLiteral("Büro"), QString::fromUtf8(name)).isEmpty());
    for (const char *name : {"Schach", "Mühle", "Dame"})
        QVERIFY(!addProgram(QStringLiteral("Spiele"), QString::fromUtf8(name)).isEmpty());
    QVERIFY(!addProgram(QStringLiteral("Zubehör"), QStringLiteral("Rechner")).isEmpty());
    addNoProgram(QStringLiteral("Büro"), QStringLiteral("Versteckt"));
    openWindow({QStringLiteral("spiele"), QStringLiteral("Tools")});
    QStringList seen;

    answerDialog([&seen](QTreeWidget *tree) {
        QWidget *dialog = tree->window();
        seen << dialog->windowTitle();
        QTreeWidgetItem *office = groupItem(tree, QStringLiteral("Büro"));
        QTreeWidgetItem *games = groupItem(tree, QStringLiteral("Spiele"));
        QTreeWidgetItem *tools = groupItem(tree, QStringLiteral("Zubehör"));
        if (!office || !games || !tools) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                seen << tree->topLevelItem(i)->text(0);
            return;
        }
        // As the system groups them, in German order; what is no program is left out.
        seen << office->text(0) + QLatin1Char(':') + childNames(office).join(QLatin1Char(','));
        seen << games->text(0) + QLatin1Char(':') + childNames(games).join(QLatin1Char(','));
        // A group goes to the tab of its name, else to a new one of its name.
        seen << targetOf(tree, games)->currentText() + QLatin1Char('|') + targetOf(tree, office)->currentText();
        QStringList offered;
        for (int i = 0; i < targetOf(tree, office)->count(); ++i)
            offered << targetOf(tree, office)->itemText(i);
        seen << offered.join(QLatin1Char(','));

        // A search shows the matches, letters in order as the launcher finds them.
        dialog->findChild<QLineEdit *>(QStringLiteral("searchLine"))->setText(QStringLiteral("mh"));
        seen << childNames(games, true).join(QLatin1Char(',')) + QLatin1Char('|')
                + QString::number(office->isHidden()) + QString::number(games->isExpanded());
        // A group's tick takes what it shows.
        games->setCheckState(0, Qt::Checked);
        seen << childNames(games).join(QLatin1Char(',')) + QLatin1Char('|')
                + QString::number(programItem(games, QStringLiteral("Mühle"))->checkState(0))
                + QString::number(programItem(games, QStringLiteral("Schach"))->checkState(0))
                + QString::number(games->checkState(0));
        dialog->findChild<QLineEdit *>(QStringLiteral("searchLine"))->clear();
        // A program's tick tells its group's.
        programItem(games, QStringLiteral("Dame"))->setCheckState(0, Qt::Checked);
        programItem(games, QStringLiteral("Schach"))->setCheckState(0, Qt::Checked);
        seen << QString::number(games->checkState(0)) + QString::number(office->isHidden())
                + dialog->findChild<QLabel *>(QStringLiteral("countLabel"))->text();
        tools->setCheckState(0, Qt::Checked);
        tools->setCheckState(0, Qt::Unchecked);
        seen << QString::number(programItem(tools, QStringLiteral("Rechner"))->checkState(0));
        games->setCheckState(0, Qt::Unchecked);
    });
    // Nothing ticked: "Übernehmen" asks for a tick, and the dialog stays.
    m_answerer->pressBox(QMessageBox::Ok);
    m_answerer->rejectDialog();
    chooseImport();

    const QStringList expected{
        QStringLiteral("Programme übernehmen"),
        QStringLiteral("Büro (2):Tabelle,Textverarbeitung"),
        QStringLiteral("Spiele (3):Dame,Mühle,Schach"),
        QStringLiteral("spiele|Neuer Tab „Büro“"),
        QStringLiteral("Neuer Tab „Büro“,spiele,Tools"),
        QStringLiteral("Mühle|11"),
        QStringLiteral("Dame,Mühle,Schach|20%1").arg(int(Qt::PartiallyChecked)),
        QStringLiteral("%1").arg(int(Qt::Checked)) + QStringLiteral("03 Programme ausgewählt"),
        QStringLiteral("0"),
    };
    QCOMPARE(seen, expected);
    QCOMPARE(m_answerer->boxTexts(), QStringList{QStringLiteral("Bitte mindestens ein Programm anhaken.")});
}

void TestProgramImport::cancelWritesNothing()
{
    QVERIFY(!addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle")).isEmpty());
    openWindow({QStringLiteral("Tools")});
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

void TestProgramImport::takenProgramsGoToTheirTabs()
{
    const QString text = addProgram(QStringLiteral("Büro"), QStringLiteral("Textverarbeitung"));
    const QString sheet = addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle"));
    const QString chess = addProgram(QStringLiteral("Spiele"), QStringLiteral("Schach"));
    const QString mill = addProgram(QStringLiteral("Spiele"), QStringLiteral("Mühle"));
    QVERIFY(!text.isEmpty() && !sheet.isEmpty() && !chess.isEmpty() && !mill.isEmpty());
    // "Spiele" holds Schach already, and another program named Mühle.
    const QString otherMill = m_dir->touch(QStringLiteral("progs/muehle.exe"));
    const QStringList games{IniStore::joinEntry(QStringLiteral("Schach"), chess, QString(), QString()),
                            IniStore::joinEntry(QStringLiteral("mühle"), otherMill, QString(), QString())};
    openWindow({QStringLiteral("Spiele"), QStringLiteral("Tools")}, {{QStringLiteral("Spiele"), games}});

    answerDialog([](QTreeWidget *tree) {
        groupItem(tree, QStringLiteral("Büro"))->setCheckState(0, Qt::Checked);
        groupItem(tree, QStringLiteral("Spiele"))->setCheckState(0, Qt::Checked);
    });
    m_answerer->pressBox(QMessageBox::Ok); // what was not taken
    chooseImport();

    QCOMPARE(tabTitles(*m_window), (QStringList{"Spiele", "Tools", "Büro"}));
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Spiele", "Tools", "Büro"}));
    // The new tab is shown, in the order of its group.
    QCOMPARE(tabs(*m_window)->currentTabName(), QStringLiteral("Büro"));
    QCOMPARE(currentNames(*m_window), (QStringList{"Tabelle", "Textverarbeitung"}));
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Büro"))),
             (QStringList{IniStore::joinEntry(QStringLiteral("Tabelle"), sheet, QString(), QString()),
                          IniStore::joinEntry(QStringLiteral("Textverarbeitung"), text, QString(), QString())}));
    // Schach was there; the second Mühle is told apart.
    const QString millAgain = IniStore::joinEntry(QStringLiteral("Mühle (2)"), mill, QString(), QString());
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))), games + QStringList{millAgain});
    QCOMPARE(shownNames(*m_window, 0), (QStringList{"Schach", "mühle", "Mühle (2)"}));
    QCOMPARE(m_answerer->boxTexts(),
             QStringList{QStringLiteral("Von 4 Programmen wurden 3 übernommen.\n„Schach“ steht schon im Tab „Spiele“.")});

    // One step: undone, the entries go and the tab made for them; redone, all comes back.
    const QStringList gamesAfter = IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele")));
    EditHistory *history = m_window->findChild<EditHistory *>();
    QAction *undo = history->undoAction();
    QCOMPARE(undo->text(), QStringLiteral("Rückgängig: Übernehmen von 3 Programmen"));
    undo->trigger();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Spiele", "Tools"}));
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), (QStringList{"Spiele", "Tools"}));
    QVERIFY(!QFile::exists(IniStore::tabFilePath(QStringLiteral("Büro"))));
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))), games);
    history->redoAction()->trigger();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Spiele", "Tools", "Büro"}));
    QCOMPARE(shownNames(*m_window, 2), (QStringList{"Tabelle", "Textverarbeitung"}));
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))), gamesAfter);
    // Someone removes one of them: nothing is taken back, and the user is told why.
    QVERIFY(IniStore::removeEntry(IniStore::tabFilePath(QStringLiteral("Büro")),
                                  {1, IniStore::Entry{QStringLiteral("Tabelle"), sheet, QString(), QString()}})
            == IniStore::Outcome::Done);
    m_answerer->pressBox(QMessageBox::Ok);
    undo->trigger();
    QTRY_COMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts().last(), QStringLiteral("Übernehmen von 3 Programmen lässt sich nicht rückgängig "
                                                           "machen: Der Eintrag „Tabelle“ wurde inzwischen geändert "
                                                           "oder entfernt."));
    QCOMPARE(shownNames(*m_window, 2), QStringList{QStringLiteral("Textverarbeitung")});
}

void TestProgramImport::fullTabsGoOnAndTabsRunOut()
{
    QStringList games;
    for (int i = 1; i <= 3; ++i)
        games << addProgram(QStringLiteral("Spiele"), QStringLiteral("Spiel %1").arg(i));
    QVERIFY(!addProgram(QStringLiteral("Büro"), QStringLiteral("Tabelle")).isEmpty());
    QVERIFY(!games.contains(QString()));
    // 29 tabs, "Spiele" one entry short of full.
    QStringList names{QStringLiteral("Spiele")};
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
    QCOMPARE(stored.size(), 50);
    QCOMPARE(stored.last(), IniStore::joinEntry(QStringLiteral("Spiel 1"), games.at(0), QString(), QString()));
    QCOMPARE(m_answerer->boxTexts().size(), 1);
    QCOMPARE(m_answerer->boxTexts().first(),
             QStringLiteral("Von 4 Programmen wurden 2 übernommen.\n"
                            "„Spiel 2“ wurde nicht übernommen: der Tab „Spiele“ ist voll (50 Programme) und es gibt "
                            "schon 30 Tabs.\n"
                            "„Spiel 3“ wurde nicht übernommen: der Tab „Spiele“ ist voll (50 Programme) und es gibt "
                            "schon 30 Tabs."));

    // With a tab less, the rest goes on to "Spiele 2".
    tabFlow(*m_window)->closeTab(29);
    answerDialog([](QTreeWidget *tree) { groupItem(tree, QStringLiteral("Spiele"))->setCheckState(0, Qt::Checked); });
    m_answerer->pressBox(QMessageBox::Ok);
    chooseImport();
    QCOMPARE(tabTitles(*m_window).last(), QStringLiteral("Spiele 2"));
    QCOMPARE(shownNames(*m_window, 29), (QStringList{"Spiel 2", "Spiel 3"}));
    QCOMPARE(m_answerer->boxTexts().last(),
             QStringLiteral("Von 3 Programmen wurden 2 übernommen.\n„Spiel 1“ steht schon im Tab „Spiele“."));
}

// More program files than a listing reads: the dialog shows as many as it
// read, and says that there are more.
void TestProgramImport::listingStopsAtItsLimit()
{
    constexpr int Count = ProgramCatalog::MaxFiles + 20;
    for (int i = 0; i < Count; ++i)
        QVERIFY(!addProgram(QStringLiteral("Spiele"), QStringLiteral("Spiel %1").arg(i)).isEmpty());
    openWindow({QStringLiteral("Tools")});
    int shown = -1;
    QString note;
    m_answerer->then([&shown, &note](QWidget *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("programTree"));
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        shown = childNames(groupItem(tree, QStringLiteral("Spiele"))).size();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("catalogNote"));
        note = label->isVisible() ? label->text() : QString();
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    });
    chooseImport();
    QCOMPARE(shown, ProgramCatalog::MaxFiles);
    QCOMPARE(note, QStringLiteral("Es werden nur die ersten 5.000 Programme angezeigt."));
}

QTEST_MAIN(TestProgramImport)
#include "tst_programimport.moc"

