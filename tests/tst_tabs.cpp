/*
 * Drives the launcher's tabs through adding, renaming, closing and reordering, and compares what
 * the window shows with what main.ini stores and which tab files lie on disk. The dialogs an
 * action opens are answered by m_answerer: a test queues the replies first, then acts, then reads
 * from seen() and boxTexts() what came up and in which order. Where a test needs files of its own,
 * it writes them before it builds its MainWindow; without a main.ini of its own a window starts
 * with the default tabs. Refusals are checked by comparing main.ini byte by byte before and after.
 */
#include "inistore.h"
#include "tabflow.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "addtabbutton.h"
#include "tabnames.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QInputDialog>
#include <QtTest>

#include <memory>

namespace {
// The messages are spelled out here rather than taken from the program, so a changed wording fails
// the tests. The 30 is fixed text while the tests count with IniStore::MaxTabs: a new limit means
// changing this text and the key "30" expected in addAtEndWithoutChangingCurrent as well.
const QString LimitMessage = QStringLiteral(
    "Es sind höchstens 30 Tabs erlaubt. Bitte vorhandene Tabs löschen oder ändern.");
// Letter case makes no difference to a taken name: "tools" and "TOOLS" are both refused beside the
// default tab "Tools". A rename to the tab's own present title gets this message too.
const QString TakenMessage = QStringLiteral("Diesen Tabnamen gibt es schon. Bitte einen anderen Tabnamen wählen.");
// Expected when renaming. Adding with an empty name ends without any box, see
// addEmptyOrCancelledDoesNothing.
const QString EmptyMessage = QStringLiteral(
    "Der neue Tabname darf nicht leer sein. Bitte mindestens ein Zeichen eingeben.");
// One text stands for all kinds of unusable names, so a failed comparison doesn't tell which rule
// was at work; the row names in addUnusableNames do.
const QString UnusableMessage = QStringLiteral(
    "Der Tabname darf keines der Zeichen / \\ : * ? \" < > | enthalten und nicht nur aus Punkten "
    "oder Leerzeichen bestehen. Die Namen main, CON, PRN, AUX, NUL, COM1 bis COM9 und LPT1 bis "
    "LPT9 sind nicht erlaubt. Bitte einen anderen Tabnamen wählen.");
const QString LastTabMessage = QStringLiteral("Der letzte Tab darf nicht gelöscht werden.");

// Asks IniStore for the names in main.ini, not the window for its titles, so that comparing both
// shows whether file and screen agree. The numbering isn't visible in this list; tabControlKeys()
// covers it.
QStringList storedTabs()
{
    return IniStore::tabNames(IniStore::mainIniPath());
}

// The keys, not the names stored under them: "01", "02" and so on up to "30". Callers pick at(2)
// or last() by position, which works because two digits make text order and tab order the same;
// without the leading zero "10" would sort before "2".
QStringList tabControlKeys()
{
    QSettings settings(IniStore::mainIniPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TabControl"));
    return settings.childKeys();
}

QStringList pathKeys()
{
    QSettings settings(IniStore::mainIniPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Path"));
    QStringList keys = settings.childKeys();
    // Sorted, so that comparing with a list doesn't depend on the order in which QSettings hands
    // out the keys.
    keys.sort();
    return keys;
}

// Empty when there is no such key, which is how renameFromRightPressOnTabBar checks that the old
// name is gone. QSettings takes a slash in a key as a group separator, so the name passed in must
// not contain one.
QString storedPath(const QString &name)
{
    return QSettings(IniStore::mainIniPath(), QSettings::IniFormat)
        .value(QStringLiteral("Path/") + name)
        .toString();
}

// Tests address these by position: Internet is 0, Tools 1, Brenner 2, AudioVisuell 3, Grafik 9,
// Treiber 10 and Programme 11, twelve in all. Changing the default tabs or their order means
// changing those indexes.
QStringList defaultTabs()
{
    return IniStore::defaultTabNames();
}

// The names a tab may not have, each refused with UnusableMessage; each would
// make a bad file name or INI key. Fills the columns name and message.
void addUnusableNames()
{
    // The names fall into groups: forbidden characters, the control characters tab and 0x7f, names
    // of nothing but dots and blanks, then reserved names in different letter cases. "main" is
    // among the reserved ones because a tab's file is its name plus ".ini", so that tab would
    // claim main.ini itself.
    const QStringList names{"Spiele/Alt", "Spiele\\Alt", "C:", "Alle*", "Wer?", "\"Neu\"", "<Neu", "Neu>",
                            "A|B", "A\tB", QStringLiteral("A") + QChar(0x7f), ".", "..", "   ", ". .",
                            "main", "MAIN", "Main", "CON", "nul", "com1", "LPT9"};
    // Label i belongs to name i, so a name added above needs its label at the same place here. The
    // loop runs over names, and a missing label would make rows.at(i) go out of range.
    const QStringList rows{"slash", "backslash", "colon", "star", "question mark", "double quote",
                           "less than", "greater than", "bar", "tab character", "delete character",
                           "one dot", "two dots", "blanks", "dots and blanks", "main", "MAIN", "Main",
                           "device CON", "device nul", "device com1", "device LPT9"};
    // Rows need existing columns, so the calling _data function has to add name and message, in
    // that order, before it calls this.
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(rows.at(i))) << names.at(i) << UnusableMessage;
}
} // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending, which
// QtTest then runs once per row. The class has no fields of its own; m_dir and m_answerer are
// inherited.
class TestTabs : public LauncherTestCase
{
    Q_OBJECT

private slots:
    // adding
    void addAtEndWithoutChangingCurrent();
    void addRefusedAtLimit();
    void addRefusedNameYesAsksAgain_data();
    void addRefusedNameYesAsksAgain();
    void addEmptyOrCancelledDoesNothing_data();
    void addEmptyOrCancelledDoesNothing();
    void addRefusedName_data();
    void addRefusedName();
    void usableNames_data();
    void usableNames();
    void addedTabShowsLeftoverFile();
    void addWithoutAnyTab();

    // renaming
    void renamePromptHoldsTheName();
    void renameFromRightPressOnTabBar();
    void renameOnlyForRightButton();
    void renameMovesTabFile();
    void renameRefusedName_data();
    void renameRefusedName();
    void renameEmptyName_data();
    void renameEmptyName();

    // closing
    void closeRenumbersLaterTabs();
    void lastTabCannotClose();
    void twoTabsCloseToOne_data();
    void twoTabsCloseToOne();

    // order
    void orderSavedOnlyWhenLeavingMovingMode();
    void closeWhileMovingActsOnChosenTab();
    void renameWhileMovingActsOnChosenTab();
};

// Starts one tab below the limit, T1 to T29 with a limit of 30, so it also shows that the last
// free place can still be used. addRefusedAtLimit is the counterpart with one tab more.
void TestTabs::addAtEndWithoutChangingCurrent()
{
    QStringList names;
    for (int i = 1; i <= IniStore::MaxTabs - 1; ++i)
        names << QStringLiteral("T%1").arg(i);
    m_dir->writeMainIni(names);
    MainWindow window;
    // Neither the first nor the last tab, so a jump to the new tab or back to the start would be
    // noticed below.
    WindowDriver::tabs(window)->setCurrentIndex(3);

    // The reply has to be queued before the click: the checks follow click() without waiting, so
    // the prompt is opened and answered inside that call.
    m_answerer->enterText(QStringLiteral("Neu"));
    WindowDriver::addTabButton(window)->click();

    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Tabnamen festlegen"));
    QCOMPARE(m_answerer->seen().first().text, QStringLiteral("Neuer Tabname:"));
    QCOMPARE(WindowDriver::tabs(window)->count(), IniStore::MaxTabs);
    QCOMPARE(WindowDriver::tabs(window)->tabText(IniStore::MaxTabs - 1), QStringLiteral("Neu"));
    QCOMPARE(WindowDriver::tabs(window)->currentIndex(), 3);
    QCOMPARE(storedTabs(), names + QStringList{"Neu"});
    // Keys count from 1 and indexes from 0, so the tab at index 29 is stored under "30".
    QCOMPARE(tabControlKeys().last(), QStringLiteral("30"));
    // main.ini names the tab's file as soon as the tab exists, but adding the tab doesn't create
    // that file.
    QCOMPARE(storedPath(QStringLiteral("Neu")), m_dir->filePath(QStringLiteral("Neu.ini")));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Neu.ini"))));

    // The new page is a tab view like the others, only without the style sheet.
    QListView *view = WindowDriver::tabView(window, IniStore::MaxTabs - 1);
    // A failed QVERIFY leaves the test function, so the lines below can use the pointer without
    // another check.
    QVERIFY(view);
    QVERIFY(qobject_cast<QStandardItemModel *>(view->model()));
    QCOMPARE(view->model()->rowCount(), 0);
    QCOMPARE(view->viewMode(), QListView::IconMode);
    QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(view->styleSheet().isEmpty());
}

void TestTabs::addRefusedAtLimit()
{
    QStringList names;
    for (int i = 1; i <= IniStore::MaxTabs; ++i)
        names << QStringLiteral("T%1").arg(i);
    m_dir->writeMainIni(names);
    MainWindow window;
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());

    m_answerer->pressBox(QMessageBox::Ok);
    WindowDriver::tabFlow(window)->addTab();

    // Only the box: no name is asked for.
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->boxTexts(), QStringList{LimitMessage});
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Zerivurad"));
    // QCOMPARE wants the same type on both sides. A single button is a StandardButton and has to
    // be wrapped in StandardButtons; Yes | No elsewhere already has that type.
    QCOMPARE(m_answerer->seen().first().standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(WindowDriver::tabs(window)->count(), IniStore::MaxTabs);
    // Comparing bytes is stricter than comparing names: a rewrite with the same tabs in another
    // form would fail too.
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
}

void TestTabs::addRefusedNameYesAsksAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("retry");
    // Both rows rely on the default tabs: "tools" clashes with "Tools", while "Spiele/Alt" clashes
    // with none and is refused for its slash.
    QTest::newRow("taken in other letter case") << "tools" << TakenMessage << "Werkzeug";
    QTest::newRow("unusable") << "Spiele/Alt" << UnusableMessage << "Spiele Alt";
}

// The three replies are used up in turn: the refused name, Yes in the box, the second name. seen()
// keeps the same order, so at(1) is the box and at(2) the prompt that Yes brought back.
void TestTabs::addRefusedNameYesAsksAgain()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, retry);
    MainWindow window;
    m_answerer->enterText(name);
    m_answerer->pressBox(QMessageBox::Yes);
    m_answerer->enterText(retry);
    WindowDriver::tabFlow(window)->addTab();

    QCOMPARE(m_answerer->seen().size(), 3);
    QCOMPARE(m_answerer->seen().at(2).title, QStringLiteral("Tabnamen festlegen"));
    QCOMPARE(m_answerer->boxTexts(), QStringList{message});
    QCOMPARE(m_answerer->seen().at(1).standardButtons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(WindowDriver::tabTitles(window), defaultTabs() + QStringList{retry});
    QCOMPARE(storedTabs(), defaultTabs() + QStringList{retry});
    QCOMPARE(storedPath(retry), m_dir->filePath(retry + QStringLiteral(".ini")));
}

// The first row is the one that is confirmed and must still do nothing. The last one shows that a
// good name is dropped when the prompt is cancelled.
void TestTabs::addEmptyOrCancelledDoesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("empty, confirmed") << QString() << true;
    QTest::newRow("empty, cancelled") << QString() << false;
    QTest::newRow("typed, cancelled") << QStringLiteral("Neu") << false;
}

void TestTabs::addEmptyOrCancelledDoesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, confirm);
    MainWindow window;
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());
    m_answerer->enterText(text, confirm);
    WindowDriver::tabFlow(window)->addTab();

    // Just the prompt, with no box after it. Confirming an empty name is treated differently in a
    // rename, see renameEmptyName.
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(WindowDriver::tabTitles(window), defaultTabs());
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
}

void TestTabs::addRefusedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken in other letter case") << "TOOLS" << TakenMessage;
    addUnusableNames();
}

void TestTabs::addRefusedName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    MainWindow window;
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());
    // Catches files and folders left behind by a refused name. "Spiele/Alt" used as a path, for
    // example, would point into a folder Spiele.
    const QStringList filesBefore = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_answerer->enterText(name);
    // No ends the flow. Yes would open the prompt again, and no further reply is queued for it.
    m_answerer->pressBox(QMessageBox::No);
    WindowDriver::tabFlow(window)->addTab();

    QCOMPARE(m_answerer->boxTexts(), QStringList{message});
    QCOMPARE(m_answerer->seen().last().standardButtons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(WindowDriver::tabTitles(window), defaultTabs());
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
}

// The rows with true guard against rules that catch too much: "mainframe" and "Console" merely
// contain a reserved word, and ".a." has a letter between its dots.
void TestTabs::usableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("plain") << "Neu" << true;
    QTest::newRow("dash and digit") << "3D-Tools" << true;
    // QtTest turns a plain literal into the column's QString by reading it as UTF-8, so the umlaut
    // depends on this source being saved in that encoding.
    QTest::newRow("umlaut, blank, ampersand") << "Ämter & Co" << true;
    QTest::newRow("inner dot") << "v1.2" << true;
    QTest::newRow("dots around a letter") << ".a." << true;
    QTest::newRow("main as part") << "mainframe" << true;
    QTest::newRow("device name as part") << "Console" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only blanks and dots") << " . " << false;
    QTest::newRow("reserved in mixed case") << "cOm3" << false;
}

// Asks the rule directly, without a window. It turns down an empty name as well, so the dialogs
// have to deal with empty input before they ask it; otherwise a rename would report
// UnusableMessage instead of EmptyMessage.
void TestTabs::usableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(TabNames::isUsableAsFileName(name), usable);
}

void TestTabs::addedTabShowsLeftoverFile()
{
    // A tab file without a tab: the new tab shows what it holds, so new entries
    // are numbered after it instead of overwriting it.
    const QString program = m_dir->touch(QStringLiteral("old.exe"));
    // An entry is one line of four parts divided by "|": the name, the program and two more that
    // are empty here, hence the "||" at the end.
    m_dir->writeTab(QStringLiteral("Alt"), {QStringLiteral("Old|") + program + "||"});
    MainWindow window;
    m_answerer->enterText(QStringLiteral("Alt"));
    WindowDriver::tabFlow(window)->addTab();
    QCOMPARE(WindowDriver::shownNames(window, WindowDriver::tabs(window)->count() - 1), QStringList{"Old"});
}

// A main.ini left without tabs (by hand): the "+" is still there to add one.
void TestTabs::addWithoutAnyTab()
{
    // The empty groups have to be written out, since a test that writes no main.ini gets the
    // default tabs.
    m_dir->touch(QStringLiteral("main.ini"), "[TabControl]\n\n[Path]\n");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(WindowDriver::tabs(window)->count(), 0);
    QToolButton *add = WindowDriver::addTabButton(window);
    QVERIFY(add->isVisible());
    // isVisible() is also true for a widget squeezed to almost nothing, so the height is checked
    // too, and the message gives the height found.
    QVERIFY2(add->height() >= 10, qPrintable(QStringLiteral("%1 pixels high").arg(add->height())));

    m_answerer->enterText(QStringLiteral("Neu"));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(WindowDriver::tabTitles(window), QStringList{"Neu"});
    QCOMPARE(storedTabs(), QStringList{"Neu"});
}

// The prompt holds the tab's name to be changed, and is wide enough for
// its title.
void TestTabs::renamePromptHoldsTheName()
{
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(2);
    QString offered;
    bool wideEnough = false;
    // Runs while renameCurrentTab() has the prompt open, so the locals captured by reference are
    // still alive. A QVERIFY in here leaves just the lambda; the findings are therefore carried
    // out in offered and wideEnough and compared after the call.
    m_answerer->then([&](QWidget *dialog) {
        auto *prompt = qobject_cast<QInputDialog *>(dialog);
        QVERIFY(prompt);
        offered = prompt->textValue();
        // Measured in the prompt's own font: a title 120 pixels wide needs a prompt wider than
        // 220.
        wideEnough = prompt->width() > prompt->fontMetrics().horizontalAdvance(prompt->windowTitle()) + 100;
        // Closes the prompt without a new name, which is why the titles must be the default ones
        // afterwards.
        prompt->reject();
    });
    WindowDriver::tabFlow(window)->renameCurrentTab();
    QCOMPARE(offered, QStringLiteral("Brenner"));
    QVERIFY(wideEnough);
    QCOMPARE(WindowDriver::tabTitles(window), defaultTabs());
    QCOMPARE(m_answerer->seen().size(), 1);
}

void TestTabs::renameFromRightPressOnTabBar()
{
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(2);
    QTabBar *bar = WindowDriver::tabs(window)->tabBar();
    // Taken before the rename, since the comparison below needs the width that went with
    // "Brenner".
    const int brennerWidth = bar->tabRect(2).width();
    m_answerer->enterText(QStringLiteral("Neu"));
    // Pressed on another tab: the rename still applies to the current one.
    QTest::mousePress(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(5).center());
    QTest::mouseRelease(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(5).center());

    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Tabnamen ändern"));
    QCOMPARE(m_answerer->seen().first().text, QStringLiteral("Neuer Tabname:"));
    QStringList expected = defaultTabs();
    expected[2] = QStringLiteral("Neu");
    QCOMPARE(WindowDriver::tabTitles(window), expected);
    // The new title is measured anew: the tab fits "Neu", not "Brenner".
    QVERIFY2(bar->tabRect(2).width() < brennerWidth, qPrintable(QString::number(bar->tabRect(2).width())));
    QCOMPARE(storedTabs(), expected);
    // The third tab keeps its key "03": a rename changes the name stored under the number and
    // leaves the order alone.
    QCOMPARE(tabControlKeys().at(2), QStringLiteral("03"));
    QCOMPARE(storedPath(QStringLiteral("Neu")), m_dir->filePath(QStringLiteral("Neu.ini")));
    QVERIFY(storedPath(QStringLiteral("Brenner")).isEmpty());
    // Brenner had no tab file yet; none is made for the new name either.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Brenner.ini"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Neu.ini"))));
}

// No reply is queued, as no dialog may open. The presses go to the window itself and to the tab
// bar, with the left button tried on the window and the middle one on both.
void TestTabs::renameOnlyForRightButton()
{
    MainWindow window;
    QTabBar *bar = WindowDriver::tabs(window)->tabBar();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(700, 20));
    QTest::mousePress(&window, Qt::MiddleButton, Qt::NoModifier, QPoint(700, 20));
    QTest::mousePress(bar, Qt::MiddleButton, Qt::NoModifier, bar->tabRect(0).center());
    // A dialog opened with a delay would come up after the presses. That nothing happens can't be
    // waited for, so the event loop gets a short fixed time instead.
    QTest::qWait(50);
    QVERIFY(m_answerer->seen().isEmpty());
    QCOMPARE(WindowDriver::tabTitles(window), defaultTabs());
}

// With a tab file present, a rename has to move it: the old file is gone, the new one has the same
// bytes, and the page still shows its entry.
void TestTabs::renameMovesTabFile()
{
    const QString program = m_dir->touch(QStringLiteral("p.exe"));
    const QString oldFile = m_dir->writeTab(QStringLiteral("Tools"), {QStringLiteral("P|") + program + "||"});
    const QByteArray content = WorkDirFixture::readFile(oldFile);
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(1);
    m_answerer->enterText(QStringLiteral("Werkzeug"));
    WindowDriver::tabFlow(window)->renameCurrentTab();

    QVERIFY(!QFile::exists(oldFile));
    QCOMPARE(WorkDirFixture::readFile(m_dir->filePath(QStringLiteral("Werkzeug.ini"))), content);
    QCOMPARE(WindowDriver::shownNames(window, 1), QStringList{"P"});
    QCOMPARE(storedTabs().at(1), QStringLiteral("Werkzeug"));
    // A leftover key would still lead to Tools.ini, which no longer exists.
    QCOMPARE(pathKeys().contains(QStringLiteral("Tools")), false);
}

void TestTabs::renameRefusedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Confirming the prompt with its name unchanged isn't passed over in silence but refused like
    // any other taken name.
    QTest::newRow("same title") << "Tools" << TakenMessage;
    QTest::newRow("other letter case") << "tOOLS" << TakenMessage;
    QTest::newRow("another tab's title") << "internet" << TakenMessage;
    addUnusableNames();
}

// The tab has a file here, so a refusal that came after the file was moved or rewritten would
// show: main.ini, the tab file and the directory listing must all be as before.
void TestTabs::renameRefusedName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString program = m_dir->touch(QStringLiteral("p.exe"));
    const QString tabFile = m_dir->writeTab(QStringLiteral("Tools"), {QStringLiteral("P|") + program + "||"});
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(1);
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());
    const QByteArray tabBefore = WorkDirFixture::readFile(tabFile);
    const QStringList filesBefore = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_answerer->enterText(name);
    m_answerer->pressBox(QMessageBox::No);
    WindowDriver::tabFlow(window)->renameCurrentTab();

    QCOMPARE(m_answerer->boxTexts(), QStringList{message});
    QCOMPARE(m_answerer->seen().last().standardButtons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(WindowDriver::tabTitles(window), defaultTabs());
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
    QCOMPARE(WorkDirFixture::readFile(tabFile), tabBefore);
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
}

void TestTabs::renameEmptyName_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");   // to the empty-name box; 0 when none is expected
    QTest::addColumn<QString>("title");

    // The rows need one, two and three replies: the prompt alone, the prompt and No, or the
    // prompt, Yes and a second prompt. Only the last one changes the title.
    QTest::newRow("cancelled") << false << 0 << "Tools";
    QTest::newRow("confirmed, No") << true << int(QMessageBox::No) << "Tools";
    QTest::newRow("confirmed, Yes asks again") << true << int(QMessageBox::Yes) << "Werkzeug";
}

void TestTabs::renameEmptyName()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(QString, title);
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(1);
    m_answerer->enterText(QString(), confirm);
    // 0 is no button, so it can stand for "no box expected". Replies are queued to match exactly
    // what the row should bring up.
    if (answer)
        m_answerer->pressBox(QMessageBox::StandardButton(answer));
    if (answer == QMessageBox::Yes)
        m_answerer->enterText(QStringLiteral("Werkzeug"));
    WindowDriver::tabFlow(window)->renameCurrentTab();

    QCOMPARE(m_answerer->boxTexts(), answer ? QStringList{EmptyMessage} : QStringList());
    if (answer)
        QCOMPARE(m_answerer->seen().at(1).standardButtons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(WindowDriver::tabs(window)->tabText(1), title);
    QCOMPARE(storedTabs().at(1), title);
}

// Closes Grafik, index 9 and key 10, from the middle so that tabs after it have to move up. Both
// Grafik and its neighbour Treiber have a file, which shows that the right one is deleted.
void TestTabs::closeRenumbersLaterTabs()
{
    const QString program = m_dir->touch(QStringLiteral("p.exe"));
    const QString closedFile = m_dir->writeTab(QStringLiteral("Grafik"), {QStringLiteral("P|") + program + "||"});
    const QString keptFile = m_dir->writeTab(QStringLiteral("Treiber"), {QStringLiteral("P|") + program + "||"});
    MainWindow window;
    QCOMPARE(WindowDriver::tabs(window)->count(), 12);
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // close, where a plain pointer would dangle. A deletion still pending at the check would leave
    // it set and fail.
    QPointer<QWidget> page = WindowDriver::tabs(window)->widget(9);
    QPointer<QAbstractItemModel> model = WindowDriver::tabView(window, 9)->model();

    // The tab's own close mark.
    QTabBar *bar = WindowDriver::tabs(window)->tabBar();
    QAbstractButton *closeMark = qobject_cast<QAbstractButton *>(bar->tabButton(9, QTabBar::RightSide));
    QVERIFY(closeMark);
    closeMark->click();

    QStringList expected = defaultTabs();
    expected.removeAt(9);
    QCOMPARE(WindowDriver::tabTitles(window), expected);
    QCOMPARE(storedTabs(), expected);
    QSettings settings(IniStore::mainIniPath(), QSettings::IniFormat);
    // Treiber moves from key 11 to 10 and Programme from 12 to 11. Key 12 must then go, or the
    // list would end with a second Programme.
    QCOMPARE(settings.value(QStringLiteral("TabControl/10")).toString(), QStringLiteral("Treiber"));
    QCOMPARE(settings.value(QStringLiteral("TabControl/11")).toString(), QStringLiteral("Programme"));
    QVERIFY(!settings.contains(QStringLiteral("TabControl/12")));
    QVERIFY(!settings.contains(QStringLiteral("Path/Grafik")));
    QCOMPARE(pathKeys().size(), 11);
    QVERIFY(!QFile::exists(closedFile));
    QVERIFY(QFile::exists(keptFile));
    // The entries of a closed tab go with its file, but the programs they point to stay.
    QVERIFY(QFile::exists(program));
    // The closed tab's view and model are gone with it.
    QVERIFY(page.isNull());
    QVERIFY(model.isNull());
    // Closing asks nothing, even when the tab holds an entry.
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestTabs::lastTabCannotClose()
{
    m_dir->writeMainIni({QStringLiteral("Solo")});
    const QString program = m_dir->touch(QStringLiteral("p.exe"));
    const QString tabFile = m_dir->writeTab(QStringLiteral("Solo"), {QStringLiteral("P|") + program + "||"});
    MainWindow window;
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());
    m_answerer->pressBox(QMessageBox::Ok);
    // The signal a close mark leads to, sent with the tab's index, so the test doesn't depend on
    // the single tab having such a mark.
    emit WindowDriver::tabs(window)->tabCloseRequested(0);

    QCOMPARE(m_answerer->boxTexts(), QStringList{LastTabMessage});
    QCOMPARE(m_answerer->seen().first().standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(WindowDriver::tabTitles(window), QStringList{"Solo"});
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
    QVERIFY(QFile::exists(tabFile));
}

void TestTabs::twoTabsCloseToOne_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("left");
    QTest::newRow("first") << 0 << "B";
    QTest::newRow("second") << 1 << "A";
}

// The tab left over is stored under "01" either way. Closing the second leaves A where it was;
// closing the first moves B from "02" to "01", as the numbers start at 1 without gaps.
void TestTabs::twoTabsCloseToOne()
{
    QFETCH(int, index);
    QFETCH(QString, left);
    m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
    MainWindow window;
    WindowDriver::tabFlow(window)->closeTab(index);

    QCOMPARE(WindowDriver::tabTitles(window), QStringList{left});
    QCOMPARE(tabControlKeys(), QStringList{"01"});
    QCOMPARE(storedTabs(), QStringList{left});
    QCOMPARE(pathKeys(), QStringList{left});
}

void TestTabs::orderSavedOnlyWhenLeavingMovingMode()
{
    MainWindow window;
    // Found by its object name, so renaming the button in the window breaks this test. The same
    // button switches the moving mode on and off, and its text tells what the next click does.
    QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("pushButton_2"));
    QVERIFY(button);
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());

    button->click();
    QCOMPARE(button->text(), QStringLiteral("&Tabreihenfolge speichern"));
    QVERIFY(WindowDriver::tabs(window)->isMovable());
    // Takes Internet from 0 to 2, giving Tools, Brenner, Internet. QStringList::move() shifts the
    // others in the same way, so the expected list is built with the same two numbers.
    WindowDriver::tabs(window)->tabBar()->moveTab(0, 2);
    QStringList moved = defaultTabs();
    moved.move(0, 2);
    QCOMPARE(WindowDriver::tabTitles(window), moved);
    // Not saved yet: a restart now would show the old order.
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
    {
        // A second window reads main.ini as a restart would. It lives in this block, so it is gone
        // before the order is saved.
        MainWindow restarted;
        QCOMPARE(WindowDriver::tabTitles(restarted), defaultTabs());
    }

    button->click();
    QCOMPARE(button->text(), QStringLiteral("&Tabreihenfolge ändern"));
    QVERIFY(!WindowDriver::tabs(window)->isMovable());
    QCOMPARE(storedTabs(), moved);
    MainWindow restarted;
    QCOMPARE(WindowDriver::tabTitles(restarted), moved);
}

// While tabs are being moved, the screen and main.ini disagree: index 3 is Internet on screen but
// AudioVisuell in the file. Closing by the stored order would remove the wrong tab and its file.
void TestTabs::closeWhileMovingActsOnChosenTab()
{
    const QString program = m_dir->touch(QStringLiteral("p.exe"));
    const QString internetFile = m_dir->writeTab(QStringLiteral("Internet"), {QStringLiteral("I|") + program + "||"});
    const QString toolsFile = m_dir->writeTab(QStringLiteral("Tools"), {QStringLiteral("T|") + program + "||"});
    MainWindow window;
    WindowDriver::tabFlow(window)->toggleReordering();
    WindowDriver::tabs(window)->tabBar()->moveTab(0, 3); // Tools, Brenner, AudioVisuell, Internet, ...
    QCOMPARE(WindowDriver::tabs(window)->tabText(3), QStringLiteral("Internet"));

    // Its close mark moved with it.
    auto *closeMark =
        qobject_cast<QAbstractButton *>(WindowDriver::tabs(window)->tabBar()->tabButton(3, QTabBar::RightSide));
    QVERIFY(closeMark);
    closeMark->click();

    // Internet was the one tab moved, so without it the others stand in their default order again,
    // and removing index 0 from the defaults gives the right list.
    QStringList expected = defaultTabs();
    expected.removeAt(0);
    QCOMPARE(WindowDriver::tabTitles(window), expected);
    QCOMPARE(storedTabs(), expected);
    QVERIFY(!QFile::exists(internetFile));
    QVERIFY(QFile::exists(toolsFile));
    QVERIFY(!pathKeys().contains(QStringLiteral("Internet")));
    // AudioVisuell is what main.ini had at the closed index, so its path is the one a mix-up would
    // drop.
    QVERIFY(pathKeys().contains(QStringLiteral("AudioVisuell")));
}

// Here index 2 is Internet on screen but Brenner in main.ini. Unlike a move alone, which waits for
// the end of the moving mode, the rename also stores the new order at once.
void TestTabs::renameWhileMovingActsOnChosenTab()
{
    const QString program = m_dir->touch(QStringLiteral("p.exe"));
    const QString internetFile = m_dir->writeTab(QStringLiteral("Internet"), {QStringLiteral("I|") + program + "||"});
    const QString toolsFile = m_dir->writeTab(QStringLiteral("Tools"), {QStringLiteral("T|") + program + "||"});
    MainWindow window;
    WindowDriver::tabFlow(window)->toggleReordering();
    WindowDriver::tabs(window)->tabBar()->moveTab(0, 2); // Tools, Brenner, Internet, ...
    WindowDriver::tabs(window)->setCurrentIndex(2);
    m_answerer->enterText(QStringLiteral("Web"));
    WindowDriver::tabFlow(window)->renameCurrentTab();

    QStringList expected = defaultTabs();
    // Built in the order of the actions: Internet goes from 0 to 2, then the name at 2 becomes
    // Web, giving Tools, Brenner, Web.
    expected.move(0, 2);
    expected[2] = QStringLiteral("Web");
    QCOMPARE(WindowDriver::tabTitles(window), expected);
    QCOMPARE(storedTabs(), expected);
    QVERIFY(!QFile::exists(internetFile));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Web.ini"))));
    // Tools now stands at index 0, where Internet was. Its file must keep its own entry, and each
    // page must have moved along with its title.
    QCOMPARE(IniStore::entryValues(toolsFile), QStringList{QStringLiteral("T|") + program + "||"});
    QCOMPARE(WindowDriver::shownNames(window, 2), QStringList{"I"});
    QCOMPARE(WindowDriver::shownNames(window, 0), QStringList{"T"});
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
