/*
 * Drives adding and editing of entries through a real MainWindow and checks what ends up on disk.
 * A test writes ini files into its working directory, opens the window over them, queues an answer
 * for the modal dialog and then triggers the button, drop or edit that shows it. The order
 * matters: the answer has to be waiting before the trigger, because the checks follow directly
 * after it without any wait. Results are compared from several sides: the inputs the dialog was
 * prepared with, the entries stored in the tab's file, and the names or model of the current view.
 */
#include "entrydialog.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "entryflow.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
// Compared with the whole text of the message box, so a change of wording in the program has to be
// made here too.
const QString NameTaken = QStringLiteral(
    "Diesen Namen gibt es schon. Bitte einen anderen Namen eingeben oder ihn durch eine Zahl oder einen "
    "Buchstaben erweitern.");
// Also compared as a whole; the 50 in it goes with the fifty entries that
// fullTabRefusesBeforeAnyDialog() prepares.
const QString TabFull = QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden.");

// Finds an input by its object name, so renaming one in the form breaks the tests at run time and
// not at compile time: findChild() gives null when nothing matches.
QLineEdit *edit(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Answers the entry dialog: types what is given (a null string leaves an
// input as prepared) and presses "Speichern".
ModalAnswerer::Answer fillAndSave(const QString &name, const QString &id, const QString &services = QString(),
                                  const QString &path = QString())
{
    // Captured by value, because the answer usually runs later, when the dialog appears and the
    // parameters of this call are gone.
    return [=](QWidget *w) {
        // A failed check returns from this lambda only, before anything is typed; the test that
        // queued it carries on.
        QVERIFY(qobject_cast<EntryDialog *>(w));
        // The test is isNull() and not isEmpty(): an empty string that is not null is still typed
        // and so clears the input.
        if (!name.isNull())
            edit(w, "lineEdit")->setText(name);
        if (!path.isNull())
            edit(w, "lineEdit_2")->setText(path);
        if (!id.isNull())
            edit(w, "lineEdit_3")->setText(id);
        if (!services.isNull())
            edit(w, "lineEdit_4")->setText(services);
        // Saving can be refused, which leaves the dialog open, so an answer may run fillAndSave()
        // again on the same widget.
        w->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    };
}
} // namespace

class TestEntryFlows : public LauncherTestCase
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and, for data-driven ones, before each row, so
    // no row sees the files of the one before.
    void init() override;

    void addWithNextIdAppendsWithoutReload();
    void addAtPositionShiftsAndReloads_data();
    void addAtPositionShiftsAndReloads();
    void prefilledAddFlowShowsNameAndPath();
    void addRefusesTakenNameInsideTheDialog();
    void fullTabRefusesBeforeAnyDialog();
    void editMovesEntry_data();
    void editMovesEntry();
    void editFillsDialogFromEntry_data();
    void editFillsDialogFromEntry();
    void editWithoutSelectionDoesNothing();
    void cancelWritesNothing_data();
    void cancelWritesNothing();

private:
    // Entries named by `names`, each with an existing program file so the
    // start-up pruning keeps them.
    QStringList entries(const QStringList &names);
    // "P1" to "P<count>", in this order.
    QStringList numbered(int count);
    // main.ini with "Tools" (holding `toolEntries`) and an empty "Spiele".
    std::unique_ptr<MainWindow> openWindow(const QStringList &toolEntries);
    // Reads the file itself and not the window, so it shows what was really saved.
    static QStringList storedNames(const QString &tabFile);

    // Path of the "Tools" tab's file, set again by init() for each run.
    QString toolsFile;
};

// The base class runs first because its fixture members, such as m_dir and m_answerer, are used by
// everything that follows.
void TestEntryFlows::init()
{
    LauncherTestCase::init();
    toolsFile = IniStore::tabFilePath(QStringLiteral("Tools"));
}

// Builds the stored form "Name|path|services|companions" with the last two fields empty: "A"
// becomes "A|<path of bin/a.exe>||". The file name is lowercased, so names that differ only in
// case would share one program file.
QStringList TestEntryFlows::entries(const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << name + QLatin1Char('|') + m_dir->touch(QStringLiteral("bin/") + name.toLower() + ".exe") + "||";
    return values;
}

QStringList TestEntryFlows::numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("P%1").arg(i);
    return names;
}

// The files are written before the window is constructed, so that it starts with them. "Tools"
// comes first, which is why tests that never switch tabs work on toolsFile, while "Spiele" has
// index 1.
std::unique_ptr<MainWindow> TestEntryFlows::openWindow(const QStringList &toolEntries)
{
    m_dir->writeMainIni({QStringLiteral("Tools"), QStringLiteral("Spiele")});
    m_dir->writeTab(QStringLiteral("Tools"), toolEntries);
    return std::make_unique<MainWindow>();
}

// Keeps the order of the stored positions, so comparing the result also checks where an entry
// landed.
QStringList TestEntryFlows::storedNames(const QString &tabFile)
{
    QStringList names;
    for (const QString &value : IniStore::entryValues(tabFile))
        names << IniStore::splitEntry(value).name;
    return names;
}

// Leaving the prepared Id alone means appending. In the empty "Spiele" tab that Id is 1, and the
// view must keep its model instead of being loaded again.
void TestEntryFlows::addWithNextIdAppendsWithoutReload()
{
    auto window = openWindow(entries({"A"}));
    WindowDriver::tabs(*window)->setCurrentIndex(1);
    const QString spieleFile = IniStore::tabFilePath(QStringLiteral("Spiele"));
    const QString program = m_dir->touch(QStringLiteral("games/solitaire.exe"));
    // A QPointer turns null if the model is deleted, so the later comparison cannot pass by chance
    // on a new model at the same address.
    QPointer<QAbstractItemModel> model = currentView(*window)->model();

    // Capturing by reference works here because the answer runs during the click below, while the
    // locals still exist.
    m_answerer->then([&](QWidget *w) {
        QCOMPARE(edit(w, "lineEdit")->text(), QString());
        QCOMPARE(edit(w, "lineEdit_2")->text(), QString());
        QCOMPARE(edit(w, "lineEdit_3")->text(), QStringLiteral("1"));
        // The null Id keeps the prepared "1". The trailing (w) runs the returned answer at once on
        // the open dialog.
        fillAndSave(QStringLiteral("solitaire"), QString(), QStringLiteral("Audio;Themes"), program)(w);
    });
    window->findChild<QPushButton *>(QStringLiteral("pushButton_4"))->click();

    // Two conversions show here: the typed "solitaire" is stored with a capital first letter, and
    // the services typed with ";" are stored with "?" between them.
    QCOMPARE(IniStore::entryValues(spieleFile),
             QStringList{QStringLiteral("Solitaire|") + program + QStringLiteral("|Audio?Themes|")});
    // Position 1 is stored as "01", and nothing else may have been written to the file.
    QCOMPARE(QSettings(spieleFile, QSettings::IniFormat).allKeys(), QStringList{QStringLiteral("Tab/01")});
    // The same model got the one new item.
    QCOMPARE(currentView(*window)->model(), model.data());
    QCOMPARE(currentNames(*window), QStringList{QStringLiteral("Solitaire")});
    QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Solitaire"));
    // The tab that was not shown must stay as it was.
    QCOMPARE(storedNames(toolsFile), QStringList{QStringLiteral("A")});
}

// The Id is the position, counted from 1, that the new entry takes; the entry there and those
// behind it move back by one.
void TestEntryFlows::addAtPositionShiftsAndReloads_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Notepad at 2 of A, B, C") << QStringList{"A", "B", "C"} << "2"
                                             << QStringList{"A", "Notepad", "B", "C"};
    QTest::newRow("at 1") << QStringList{"A", "B"} << "1" << QStringList{"Notepad", "A", "B"};
    // With nine entries and Id 9, P1 to P8 stay, Notepad takes key "09" and P9 moves to "10", the
    // first key without a leading zero.
    QStringList nine = numbered(9);
    QStringList shifted = numbered(8);
    shifted << "Notepad" << "P9";
    QTest::newRow("at 9 of 9, 09 moves to 10") << nine << "9" << shifted;
}

void TestEntryFlows::addAtPositionShiftsAndReloads()
{
    QFETCH(QStringList, before);
    QFETCH(QString, id);
    QFETCH(QStringList, after);
    auto window = openWindow(entries(before));
    const QString notepad = m_dir->touch(QStringLiteral("win/notepad.exe"));

    m_answerer->then(fillAndSave(QStringLiteral("notepad"), id, QString(), notepad));
    WindowDriver::button(*window, "pushButton_4")->click();

    QCOMPARE(storedNames(toolsFile), after);
    // Ids count from 1 and the list from 0, so Id "2" is read at index 1.
    QCOMPARE(IniStore::entryValues(toolsFile).value(id.toInt() - 1), QStringLiteral("Notepad|") + notepad + "||");
    // Applies only to the row that starts with nine entries; the others end with three or four.
    if (after.size() == 10) {
        QCOMPARE(IniStore::splitEntry(IniStore::entryValues(toolsFile).value(10 - 1)).name, QStringLiteral("P9"));
        QVERIFY(QSettings(toolsFile, QSettings::IniFormat).contains(QStringLiteral("Tab/10")));
    }
    QCOMPARE(currentNames(*window), after);
}

// The name is taken from the file name up to its first dot, so "Setup.tool.exe" gives "Setup".
// With one entry stored, the prepared Id is 2.
void TestEntryFlows::prefilledAddFlowShowsNameAndPath()
{
    auto window = openWindow(entries({"A"}));
    const QString dropped = m_dir->touch(QStringLiteral("dl/Setup.tool.exe"));
    m_answerer->then([&](QWidget *w) {
        QCOMPARE(edit(w, "lineEdit")->text(), QStringLiteral("Setup"));
        QCOMPARE(edit(w, "lineEdit_2")->text(), dropped);
        QCOMPARE(edit(w, "lineEdit_3")->text(), QStringLiteral("2"));
        // Both arguments are null, so this only presses save and the prepared values are what gets
        // stored.
        fillAndSave(QString(), QString())(w);
    });
    // A drop in the expert mode opens the dialog with what the file gives.
    WindowDriver::button(*window, "pushButton_3")->click();
    WindowDriver::entryFlow(*window)->addDropped(dropped);
    QCOMPARE(IniStore::entryValues(toolsFile).value(2 - 1), QStringLiteral("Setup|") + dropped + "||");
    QCOMPARE(currentNames(*window), (QStringList{"A", "Setup"}));
}

// The typed "beta" collides with the stored "Beta". The refusal must come as a box over the open
// dialog, so that the user can correct the name without starting again.
void TestEntryFlows::addRefusesTakenNameInsideTheDialog()
{
    auto window = openWindow(entries({"Alpha", "Beta"}));
    const QString program = m_dir->touch(QStringLiteral("x/beta2.exe"));
    // The second call passes no path, so the program typed by the first one has to survive the
    // refusal.
    m_answerer->then([&](QWidget *w) {
        fillAndSave(QStringLiteral("beta"), QString(), QString(), program)(w);
        // Still open after the refusal; a changed name goes through.
        fillAndSave(QStringLiteral("beta2"), QString())(w);
    });
    // Queued behind the dialog's answer, because the box appears while that answer is still
    // running, inside its first click on save.
    m_answerer->pressBox(QMessageBox::Ok);
    WindowDriver::button(*window, "pushButton_4")->click();
    QCOMPARE(m_answerer->boxTexts(), QStringList{NameTaken});
    QCOMPARE(storedNames(toolsFile), (QStringList{"Alpha", "Beta", "Beta2"}));
}

// Both ways in, the button and the drop, must be stopped by the box alone; an entry dialog would
// show up among the windows seen.
void TestEntryFlows::fullTabRefusesBeforeAnyDialog()
{
    auto window = openWindow(entries(numbered(50)));
    const QByteArray before = WorkDirFixture::readFile(toolsFile);

    // One press for the button and one for the drop. The switch to the expert mode between them
    // shows no box.
    m_answerer->pressBox(QMessageBox::Ok);
    m_answerer->pressBox(QMessageBox::Ok);
    window->findChild<QPushButton *>(QStringLiteral("pushButton_4"))->click();
    WindowDriver::button(*window, "pushButton_3")->click();
    WindowDriver::entryFlow(*window)->addDropped(m_dir->touch(QStringLiteral("late.exe")));

    QCOMPARE(m_answerer->seen().size(), 2);
    for (const ModalAnswerer::Seen &seen : m_answerer->seen()) {
        QCOMPARE(seen.className, QStringLiteral("QMessageBox"));
        QCOMPARE(seen.title, QStringLiteral("Zerivurad"));
        QCOMPARE(seen.text, TabFull);
    }
    // Compared byte by byte, so even a rewrite with the same entries in another form would be
    // noticed.
    QCOMPARE(WorkDirFixture::readFile(toolsFile), before);
    QCOMPARE(currentView(*window)->model()->rowCount(), 50);
}

// "row" is the index of the icon, from 0, and "id" the typed position, from 1. The Id counts in
// the finished list: for "2 to 4", taking B out leaves A, C, D, E, and B goes to index 3, giving
// A, C, D, B, E.
void TestEntryFlows::editMovesEntry_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("2 to 4") << 1 << "4" << "B" << QStringList{"A", "C", "D", "B", "E"};
    QTest::newRow("2 to 1") << 1 << "1" << "B" << QStringList{"B", "A", "C", "D", "E"};
    QTest::newRow("5 to 1") << 4 << "1" << "E" << QStringList{"E", "A", "B", "C", "D"};
    QTest::newRow("same Id, new name") << 1 << "2" << "bee" << QStringList{"A", "Bee", "C", "D", "E"};
}

void TestEntryFlows::editMovesEntry()
{
    QFETCH(int, row);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    const QStringList values = entries({"A", "B", "C", "D", "E"});
    auto window = openWindow(values);
    QVERIFY(selectIcon(*window, row));

    // Path and services stay null, so the dialog has to hand back what it was filled with.
    m_answerer->then(fillAndSave(name, id));
    WindowDriver::editSelected(*window);

    QCOMPARE(storedNames(toolsFile), after);
    // The moved entry keeps its path and every other entry its whole text.
    const QStringList stored = IniStore::entryValues(toolsFile);
    const int newIndex = id.toInt() - 1;
    QCOMPARE(IniStore::splitEntry(stored.at(newIndex)).path, IniStore::splitEntry(values.at(row)).path);
    // Taking the edited entry out of both lists must leave equal remainders, in text and in order.
    // For "2 to 4", index 1 goes from the old list and index 3 from the stored one, leaving A, C,
    // D, E twice.
    QStringList othersBefore = values;
    othersBefore.removeAt(row);
    QStringList othersAfter = stored;
    othersAfter.removeAt(newIndex);
    QCOMPARE(othersAfter, othersBefore);
    QCOMPARE(currentNames(*window), after);
}

// Companions are stored as full paths but shown as names cut at the first dot, so "C:/y/two.a.exe"
// reads "two". Saving unchanged must still write the full paths back.
void TestEntryFlows::editFillsDialogFromEntry_data()
{
    QTest::addColumn<QString>("tail");       // stored after "Name|path"
    QTest::addColumn<QString>("services");   // shown
    QTest::addColumn<QString>("companions"); // shown
    QTest::addColumn<QString>("storedTail"); // after saving unchanged
    QTest::newRow("full") << "|Spooler?Audiosrv|C:/x/comp.exe?C:/y/two.a.exe" << "Spooler;Audiosrv" << "comp;two"
                          << "|Spooler?Audiosrv|C:/x/comp.exe?C:/y/two.a.exe";
    // An entry with fewer than four fields is accepted, and saving fills it up: "Kurz|path"
    // becomes "Kurz|path||".
    QTest::newRow("two fields") << "" << "" << "" << "||";
    QTest::newRow("three fields") << "|Spooler" << "Spooler" << "" << "|Spooler|";
}

void TestEntryFlows::editFillsDialogFromEntry()
{
    QFETCH(QString, tail);
    QFETCH(QString, services);
    QFETCH(QString, companions);
    QFETCH(QString, storedTail);
    const QString program = m_dir->touch(QStringLiteral("bin/kurz.exe"));
    // "A" goes first so that the edited entry has Id 2, which tells its position apart from a
    // default of 1.
    QStringList values = entries({"A"});
    values << QStringLiteral("Kurz|") + program + tail;
    auto window = openWindow(values);
    QVERIFY(selectIcon(*window, 1));

    m_answerer->then([&](QWidget *w) {
        QCOMPARE(edit(w, "lineEdit")->text(), QStringLiteral("Kurz"));
        QCOMPARE(edit(w, "lineEdit_2")->text(), program);
        QCOMPARE(edit(w, "lineEdit_3")->text(), QStringLiteral("2"));
        QCOMPARE(edit(w, "lineEdit_4")->text(), services);
        QCOMPARE(edit(w, "lineEdit_5")->text(), companions);
        // When editing, the range ends at the number of entries, here 2, because no position is
        // added.
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("label_6"))->text(),
                 QStringLiteral("Die Id muss zwischen 1 und 2 liegen."));
        fillAndSave(QString(), QString())(w);
    });
    WindowDriver::editSelected(*window);
    QCOMPARE(IniStore::entryValues(toolsFile).value(2 - 1), QStringLiteral("Kurz|") + program + storedTail);
    // The neighbouring entry must not change when the edited one is saved in place.
    QCOMPARE(IniStore::entryValues(toolsFile).value(1 - 1), values.first());
}

// No answer is queued, since no dialog may open; the file and the model must stay the same as
// well.
void TestEntryFlows::editWithoutSelectionDoesNothing()
{
    auto window = openWindow(entries({"A", "B"}));
    const QByteArray before = WorkDirFixture::readFile(toolsFile);
    QPointer<QAbstractItemModel> model = currentView(*window)->model();
    WindowDriver::editSelected(*window);
    QVERIFY(m_answerer->seen().isEmpty());
    QCOMPARE(WorkDirFixture::readFile(toolsFile), before);
    QCOMPARE(currentView(*window)->model(), model.data());
}

// Both ways of leaving the dialog are tried for adding and for editing.
void TestEntryFlows::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("closeWindow"); // else "Abbrechen"
    QTest::newRow("add, Abbrechen") << false << false;
    QTest::newRow("add, closed") << false << true;
    QTest::newRow("edit, Abbrechen") << true << false;
    QTest::newRow("edit, closed") << true << true;
}

void TestEntryFlows::cancelWritesNothing()
{
    QFETCH(bool, editing);
    QFETCH(bool, closeWindow);
    auto window = openWindow(entries({"A", "B", "C"}));
    const QByteArray before = WorkDirFixture::readFile(toolsFile);
    QPointer<QAbstractItemModel> model = currentView(*window)->model();
    const QString program = m_dir->touch(QStringLiteral("new.exe"));

    m_answerer->then([&](QWidget *w) {
        // Typed but never saved.
        edit(w, "lineEdit")->setText(QStringLiteral("Neu"));
        edit(w, "lineEdit_2")->setText(program);
        // Id 1 would put the entry in front of the others, so a save by mistake would show in the
        // order as well as in the names.
        edit(w, "lineEdit_3")->setText(QStringLiteral("1"));
        // In this dialog "pushButton_3" is "Abbrechen"; in the main window the same object name
        // belongs to the mode button.
        if (closeWindow)
            w->close();
        else
            w->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    });
    if (editing) {
        // Index 2 is "C", the last of the three entries.
        QVERIFY(selectIcon(*window, 2));
        WindowDriver::editSelected(*window);
    } else {
        WindowDriver::button(*window, "pushButton_4")->click();
    }
    QCOMPARE(WorkDirFixture::readFile(toolsFile), before);
    // An unchanged model shows that leaving the dialog did not reload the tab either.
    QCOMPARE(currentView(*window)->model(), model.data());
    QCOMPARE(currentNames(*window), (QStringList{"A", "B", "C"}));
}

QTEST_MAIN(TestEntryFlows)
#include "tst_entryflows.moc"
