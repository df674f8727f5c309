/*
 * Drives the dialog that adds or edits a launcher entry through its own widgets, and checks what
 * it shows, what it refuses and what it hands back. A typical test fills the dialog with
 * prepareAdd() or prepareEdit(), types into line edits or clicks buttons, then reads getters such
 * as path(), id() or companions(). Boxes and dialogs opened by a click run modally inside that
 * click, so their answers must be queued on m_answerer beforehand. save() wraps this for the
 * warnings that refuse an input and returns an empty text when none came, so an empty message
 * column in a data table stands for a save that goes through.
 */
#include "entrydialog.h"
#include "entrypaths.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "programintake.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QtTest>

#include <memory>

namespace {
// Compared whole with the text in the box, so a change of wording in the dialog has to be made
// here too.
const QString NameTaken = QStringLiteral(
    "Diesen Namen gibt es schon. Bitte einen anderen Namen eingeben oder ihn durch eine Zahl oder einen "
    "Buchstaben erweitern.");
// Expected for "abc" and for a field of blanks only. A field with no text at all gets the message
// about missing inputs instead.
const QString NotANumber = QStringLiteral("Die Id muss eine Zahl sein (nur Ziffern von 0 bis 9).");
// One text serves three cases: a separator in the name, one in the services, and one in the path
// of a file picked with "Öffnen".
const QString SeparatorRefused = QStringLiteral("Der Name, der Pfad und die Dienste dürfen kein „|“ enthalten.");

// Finds a field by its object name, or gives null if there is none. lineEdit holds the name,
// lineEdit_2 the path, lineEdit_3 the Id, lineEdit_4 the services and lineEdit_5 the companions;
// renaming one in the form means renaming it here.
QLineEdit *edit(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Same lookup for buttons: pushButton is "Öffnen", pushButton_2 saves, pushButton_3 cancels and
// pushButton_4 chooses companions.
QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}
} // namespace

// QtTest finds the private slots by name: a slot ending in _data supplies rows, and the slot
// without that ending runs once for each row, with init() before every run. m_dir and m_answerer
// come from the base class.
class TestEntryDialog : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void formIsFixedAndCompanionsReadOnly();
    void typedPathIsCheckedAndStored_data();
    void typedPathIsCheckedAndStored();
    void missingInputs_data();
    void missingInputs();
    void idChecks_data();
    void idChecks();
    void prepareShowsIdAndRangeHint_data();
    void prepareShowsIdAndRangeHint();
    void nameUpperCasesFirstCharacter_data();
    void nameUpperCasesFirstCharacter();
    void nameMustBeUniqueInTab_data();
    void nameMustBeUniqueInTab();
    void separatorIsRefused_data();
    void separatorIsRefused();
    void servicesShowSemicolonsAndStoreQuestionMarks();
    void editShowsCompanionBaseNames_data();
    void editShowsCompanionBaseNames();
    void openFileReplacesTypedName();
    void openFileRefusesSeparatorInPath();
    void cancelledFileDialogChangesNothing();
    void companionSelectionCancelKeepsCompanions();
    void companionSelectionReplacesCompanions();
    void cancelRejects();
    void enterSaves_data();
    void enterSaves();

private:
    // Presses "Speichern" and answers the warning it may show; returns its text.
    QString save(EntryDialog &dialog);
    // Answers the file dialog "Öffnen" opens next: `path`, typed as a user types it.
    void chooseInFileDialog(const QString &path);

    // Path of the file for the tab "Tools", handed to each prepare call as the tab the entry
    // belongs to. The tests that depend on particular entries in it write them with writeTab()
    // first.
    QString tabFile;
};

void TestEntryDialog::init()
{
    // The base class goes first, so that the path is asked for in the surroundings it has set up.
    LauncherTestCase::init();
    tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
}

// The answer is queued whether or not a warning will come, because the click does not return until
// a modal box is closed. Callers therefore compare the returned text with the expected message, or
// with an empty one.
QString TestEntryDialog::save(EntryDialog &dialog)
{
    // The list of seen boxes grows through the whole test, so this count marks where the boxes of
    // this call begin. When separatorIsRefused() saves a second time, it is 1, and mid(1) leaves
    // out the first refusal.
    const int seenBefore = m_answerer->seen().size();
    m_answerer->pressBox(QMessageBox::Ok);
    button(&dialog, "pushButton_2")->click();
    const QList<ModalAnswerer::Seen> boxes = m_answerer->seen().mid(seenBefore);
    if (boxes.isEmpty()) {
        // Saved without a refusal: nobody needed the press.
        m_answerer->withdrawAnswers();
        // An empty text only says that no box came up. Tests that must know the dialog closed look
        // at result() as well.
        return QString();
    }
    // QCOMPARE and QVERIFY leave with a bare return when they fail, which a function returning
    // QString does not allow, hence the lambda. A failure marks the test as failed and ends the
    // lambda only; the text is still returned.
    [&] {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().className, QStringLiteral("QMessageBox"));
        QCOMPARE(boxes.first().title, QStringLiteral("Zerivurad"));
        QCOMPARE(boxes.first().standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // A refusal keeps the dialog open.
        QVERIFY(dialog.result() != QDialog::Accepted);
    }();
    return boxes.first().text;
}

void TestEntryDialog::formIsFixedAndCompanionsReadOnly()
{
    // Neither prepare method is called: what is checked here has to be in place after construction
    // alone.
    EntryDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("ConfAddDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Hinzufügen/Ändern"));
    // Qt adds the title bar hints of a plain window to the one flag given.
    QVERIFY(dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // windowType() looks only at the type bits of the flags, so the hints Qt adds do not disturb
    // this comparison.
    QCOMPARE(dialog.windowType(), Qt::Window);
    QCOMPARE(dialog.size(), QSize(400, 360));
    // A window manager may not resize it either.
    QCOMPARE(dialog.minimumSize(), QSize(400, 360));
    QCOMPARE(dialog.maximumSize(), QSize(400, 360));
    // A path may be typed or pasted; the companions are chosen.
    QVERIFY(!edit(&dialog, "lineEdit_2")->isReadOnly());
    QVERIFY(edit(&dialog, "lineEdit_5")->isReadOnly());
    QVERIFY(!edit(&dialog, "lineEdit")->isReadOnly());
    QCOMPARE(edit(&dialog, "lineEdit_4")->toolTip(), QStringLiteral("Mehrere Dienste durch Semikolon (;) trennen."));
    QCOMPARE(button(&dialog, "pushButton")->text(), QStringLiteral("Öffnen"));
    QCOMPARE(button(&dialog, "pushButton_4")->text(), QStringLiteral("Auswählen"));
}

// QtTest collects the rows once, ahead of init() for the single runs, so they carry $DIR and the
// test puts in the real folder.
void TestEntryDialog::typedPathIsCheckedAndStored_data()
{
    QTest::addColumn<QString>("typed");   // $DIR is the working directory
    QTest::addColumn<QString>("message"); // the start of the refusal; empty when saved
    QTest::addColumn<QString>("stored");  // the path saved
    QTest::newRow("a program typed") << "$DIR/progs/werkzeug.exe" << "" << "$DIR/progs/werkzeug.exe";
    QTest::newRow("pasted with quotes") << "\"$DIR/progs/werkzeug.exe\"" << "" << "$DIR/progs/werkzeug.exe";
    QTest::newRow("relative to the working directory") << "progs/werkzeug.exe" << "" << "$DIR/progs/werkzeug.exe";
    // Only the start of the refusal is given here; the test compares with startsWith().
    QTest::newRow("no such file") << "$DIR/progs/fehlt.exe" << "Die Datei „" << "";
    QTest::newRow("a folder") << "$DIR/progs" << "Die Datei „" << "";
    QTest::newRow("no program") << "$DIR/notiz.txt" << "Es können nur" << "";
    // The test hands this same path to prepareAdd(). Left as offered, it is saved although the
    // test creates no such file, whereas another missing path is refused as in the row with
    // fehlt.exe.
    QTest::newRow("the path offered, though gone") << "C:/alt/weg.exe" << "" << "C:/alt/weg.exe";
}

// The path field takes what is typed or pasted, checked when saved as
// "Öffnen" checks a file, and stored as it stores one.
void TestEntryDialog::typedPathIsCheckedAndStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    m_dir->touch(QStringLiteral("progs/werkzeug.exe"));
    m_dir->touch(QStringLiteral("notiz.txt"));
    EntryDialog dialog;
    // With a count of 0 the Id is preset to 1, which is valid, and the name is filled in, so the
    // path is the only input left that can be refused.
    dialog.prepareAdd(QStringLiteral("Werkzeug"), QStringLiteral("C:/alt/weg.exe"), 0, IniStore::mainIniPath(), tabFile);
    // replace() changes the string it is called on, so it works on a copy.
    edit(&dialog, "lineEdit_2")->setText(QString(typed).replace(QStringLiteral("$DIR"), m_dir->path()));
    const QString told = save(dialog);
    // Every text starts with an empty one, so startsWith() alone would let a refusal pass in the
    // rows that expect a save. Those rows are checked for an empty answer instead.
    QVERIFY2(message.isEmpty() ? told.isEmpty() : told.startsWith(message), qPrintable(told));
    // The expected path goes through storable(), as a stored path does, and both sides get forward
    // slashes so that the kind of separator does not matter.
    if (message.isEmpty())
        QCOMPARE(QDir::fromNativeSeparators(dialog.path()),
                 QDir::fromNativeSeparators(
                     EntryPaths::storable(QString(stored).replace(QStringLiteral("$DIR"), m_dir->path()))));
}

// One box names all missing inputs together, in the order name, path, Id, and the wording depends
// on the combination. That is why each of the seven combinations has its own row.
void TestEntryDialog::missingInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    const QString n = QStringLiteral("Editor");
    const QString p = QStringLiteral("C:/e/editor.exe");
    const QString i = QStringLiteral("1");
    QTest::newRow("id") << n << p << "" << "Bitte eine Id eingeben.";
    QTest::newRow("path") << n << "" << i << "Bitte einen Pfad eingeben.";
    QTest::newRow("path, id") << n << "" << "" << "Bitte einen Pfad und eine Id eingeben.";
    QTest::newRow("name") << "" << p << i << "Bitte einen Namen eingeben.";
    QTest::newRow("name, id") << "" << p << "" << "Bitte einen Namen und eine Id eingeben.";
    QTest::newRow("name, path") << "" << "" << i << "Bitte einen Namen und einen Pfad eingeben.";
    QTest::newRow("all") << "" << "" << "" << "Bitte einen Namen, einen Pfad und eine Id eingeben.";
}

void TestEntryDialog::missingInputs()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, id);
    QFETCH(QString, message);
    EntryDialog dialog;
    dialog.prepareAdd(name, path, 0, IniStore::mainIniPath(), tabFile);
    // prepareAdd() has already put 1 into this field, so the rows without an Id must clear it.
    edit(&dialog, "lineEdit_3")->setText(id);
    QCOMPARE(save(dialog), message);
    // The inputs stay as they were.
    QCOMPARE(edit(&dialog, "lineEdit")->text(), name);
    QCOMPARE(edit(&dialog, "lineEdit_2")->text(), path);
    QCOMPARE(edit(&dialog, "lineEdit_3")->text(), id);
}

// Adding allows one place more than there are entries, editing does not, since the entry only
// moves. With five entries, 6 is accepted when adding and refused when editing. When only one
// place is possible, the message says "muss 1 sein" instead of giving a range.
void TestEntryDialog::idChecks_data()
{
    QTest::addColumn<int>("editPosition"); // 0 when adding
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("idText");
    QTest::addColumn<QString>("message"); // empty when accepted
    QTest::addColumn<int>("id");
    QTest::newRow("empty tab, 2") << 0 << 0 << "2" << "Die Id muss 1 sein." << 0;
    QTest::newRow("empty tab, 1") << 0 << 0 << "1" << "" << 1;
    QTest::newRow("one entry, 3") << 0 << 1 << "3" << "Die Id muss zwischen 1 und 2 liegen." << 0;
    QTest::newRow("0") << 0 << 5 << "0" << "Die Id muss zwischen 1 und 6 liegen." << 0;
    // Reads as a number, so it is refused for its range and not with NotANumber.
    QTest::newRow("-1") << 0 << 5 << "-1" << "Die Id muss zwischen 1 und 6 liegen." << 0;
    QTest::newRow("abc") << 0 << 5 << "abc" << NotANumber << 0;
    QTest::newRow("blanks only") << 0 << 5 << "   " << NotANumber << 0;
    // Blanks around the digits are ignored: " 4 " gives the id 4.
    QTest::newRow("4 with blanks") << 0 << 5 << " 4 " << "" << 4;
    QTest::newRow("end of tab") << 0 << 5 << "6" << "" << 6;
    QTest::newRow("edit 3 of 5, 6") << 3 << 5 << "6" << "Die Id muss zwischen 1 und 5 liegen." << 0;
    QTest::newRow("edit 3 of 5, 5") << 3 << 5 << "5" << "" << 5;
    QTest::newRow("edit only entry, 2") << 1 << 1 << "2" << "Die Id muss 1 sein." << 0;
}

void TestEntryDialog::idChecks()
{
    QFETCH(int, editPosition);
    QFETCH(int, count);
    QFETCH(QString, idText);
    QFETCH(QString, message);
    QFETCH(int, id);
    EntryDialog dialog;
    // Positions count from 1, which leaves 0 free to mean adding.
    if (editPosition == 0)
        dialog.prepareAdd(QStringLiteral("Editor"), QStringLiteral("C:/e.exe"), count, IniStore::mainIniPath(), tabFile);
    else
        dialog.prepareEdit(QStringLiteral("Editor"), QStringLiteral("C:/e.exe"), QString(), QString(), editPosition,
                           count, IniStore::mainIniPath(), tabFile);
    edit(&dialog, "lineEdit_3")->setText(idText);
    QCOMPARE(save(dialog), message);
    // id() matters only after an accepted save; the 0 in the refused rows is a filler and is not
    // compared.
    if (message.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.id(), id);
    }
}

// The hint does not follow from the range alone. Adding to one entry allows 1 to 2 and shows no
// hint, while editing 2 of 2 has the same range and shows it.
void TestEntryDialog::prepareShowsIdAndRangeHint_data()
{
    QTest::addColumn<int>("editPosition");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("idText");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("fromPosition");
    QTest::newRow("add to empty tab") << 0 << 0 << "1" << "" << 1;
    QTest::newRow("add to one entry") << 0 << 1 << "2" << "" << 2;
    QTest::newRow("add to five") << 0 << 5 << "6" << "Die Id muss zwischen 1 und 6 liegen." << 6;
    QTest::newRow("edit 3 of 5") << 3 << 5 << "3" << "Die Id muss zwischen 1 und 5 liegen." << 3;
    QTest::newRow("edit 2 of 2") << 2 << 2 << "2" << "Die Id muss zwischen 1 und 2 liegen." << 2;
    QTest::newRow("edit only entry") << 1 << 1 << "1" << "" << 1;
}

void TestEntryDialog::prepareShowsIdAndRangeHint()
{
    QFETCH(int, editPosition);
    QFETCH(int, count);
    QFETCH(QString, idText);
    QFETCH(QString, hint);
    QFETCH(int, fromPosition);
    EntryDialog dialog;
    if (editPosition == 0)
        dialog.prepareAdd(QString(), QString(), count, IniStore::mainIniPath(), tabFile);
    else
        dialog.prepareEdit(QStringLiteral("E"), QStringLiteral("C:/e.exe"), QString(), QString(), editPosition,
                           count, IniStore::mainIniPath(), tabFile);
    QCOMPARE(edit(&dialog, "lineEdit_3")->text(), idText);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_6"))->text(), hint);
    // When adding, this equals the Id offered, the place after the last entry: 6 for five entries.
    // When editing, it is the place the entry has now.
    QCOMPARE(dialog.fromPosition(), fromPosition);
    // prepareAdd() takes neither services nor companions, so both must start out empty.
    if (editPosition == 0) {
        QCOMPARE(edit(&dialog, "lineEdit_4")->text(), QString());
        QCOMPARE(edit(&dialog, "lineEdit_5")->text(), QString());
        QCOMPARE(dialog.companions(), QString());
    }
}

// "notepad" shows that only the first character is raised, "gIMP" that the rest is not lowered,
// and the empty row that a name without a first character is handled.
void TestEntryDialog::nameUpperCasesFirstCharacter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "notepad" << "Notepad";
    QTest::newRow("umlaut") << "über" << "Über";
    QTest::newRow("rest kept") << "gIMP" << "GIMP";
    QTest::newRow("empty") << "" << "";
}

void TestEntryDialog::nameUpperCasesFirstCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    EntryDialog dialog;
    dialog.prepareAdd(QString(), QString(), 0, IniStore::mainIniPath(), tabFile);
    edit(&dialog, "lineEdit")->setText(typed);
    // Checks what the dialog hands back; whether the field itself shows the changed text is not
    // tested.
    QCOMPARE(dialog.name(), name);
}

// Names are compared whole and without regard to case: "bETA" collides with "Beta", "Beta2" does
// not. When editing, the entry's own place is left out, so entry 2 may become "beta" but not
// "alpha".
void TestEntryDialog::nameMustBeUniqueInTab_data()
{
    QTest::addColumn<int>("editPosition");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("add, same case") << 0 << "Beta" << true;
    QTest::newRow("add, other case") << 0 << "bETA" << true;
    QTest::newRow("add, new name") << 0 << "Gamma" << false;
    QTest::newRow("add, longer name") << 0 << "Beta2" << false;
    QTest::newRow("edit, keeps own name") << 2 << "beta" << false;
    QTest::newRow("edit, takes another's name") << 2 << "alpha" << true;
}

void TestEntryDialog::nameMustBeUniqueInTab()
{
    QFETCH(int, editPosition);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    // Alpha has position 1 and Beta position 2. The count and the editPosition given to the
    // prepare calls below have to match this list.
    m_dir->writeTab(QStringLiteral("Tools"), {"Alpha|C:/a.exe||", "Beta|C:/b.exe||"});
    // A name used on another tab does not count.
    m_dir->writeTab(QStringLiteral("Andere"), {"Gamma|C:/g.exe||"});
    EntryDialog dialog;
    if (editPosition == 0)
        dialog.prepareAdd(QString(), QStringLiteral("C:/n.exe"), 2, IniStore::mainIniPath(), tabFile);
    else
        dialog.prepareEdit(QStringLiteral("Beta"), QStringLiteral("C:/b.exe"), QString(), QString(), editPosition, 2,
                           IniStore::mainIniPath(), tabFile);
    edit(&dialog, "lineEdit")->setText(typed);
    QCOMPARE(save(dialog), refused ? NameTaken : QString());
    QCOMPARE(dialog.result() == QDialog::Accepted, !refused);
}

void TestEntryDialog::separatorIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("services");
    QTest::newRow("name") << "Ab|cd" << "";
    QTest::newRow("services") << "Abcd" << "dienst|zwei";
}

void TestEntryDialog::separatorIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, services);
    EntryDialog dialog;
    dialog.prepareAdd(name, QStringLiteral("C:/a.exe"), 0, IniStore::mainIniPath(), tabFile);
    edit(&dialog, "lineEdit_4")->setText(services);
    QCOMPARE(save(dialog), SeparatorRefused);
    // Both fields are corrected, whichever one the row had spoiled. The same dialog must then
    // save, which shows that a refusal leaves it usable.
    edit(&dialog, "lineEdit")->setText(QStringLiteral("Abcd"));
    edit(&dialog, "lineEdit_4")->setText(QStringLiteral("dienst"));
    QCOMPARE(save(dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestEntryDialog::servicesShowSemicolonsAndStoreQuestionMarks()
{
    EntryDialog dialog;
    // Services are stored with "?" between them and shown with ";", so the dialog converts in both
    // directions.
    dialog.prepareEdit(QStringLiteral("A"), QStringLiteral("C:/a.exe"), QStringLiteral("Spooler?wuauserv"), QString(),
                       1, 1, IniStore::mainIniPath(), tabFile);
    QCOMPARE(edit(&dialog, "lineEdit_4")->text(), QStringLiteral("Spooler;wuauserv"));
    QCOMPARE(dialog.services(), QStringLiteral("Spooler?wuauserv"));
    // Only the separator is exchanged. The blanks around the second semicolon stay, giving "zwei "
    // and " drei".
    edit(&dialog, "lineEdit_4")->setText(QStringLiteral("eins;zwei ; drei"));
    QCOMPARE(dialog.services(), QStringLiteral("eins?zwei ? drei"));
}

// A companion is shown by its file name up to the first dot, so y.tool.exe appears as "y". An
// empty piece is left out of the display but stays in the stored text.
void TestEntryDialog::editShowsCompanionBaseNames_data()
{
    QTest::addColumn<QString>("companions");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two") << "C:/a/x.exe?C:/b/y.tool.exe" << "x;y";
    QTest::newRow("none") << "" << "";
    QTest::newRow("empty piece first") << "?C:/b/Y.exe" << "Y";
}

void TestEntryDialog::editShowsCompanionBaseNames()
{
    QFETCH(QString, companions);
    QFETCH(QString, shown);
    EntryDialog dialog;
    dialog.prepareEdit(QStringLiteral("A"), QStringLiteral("C:/a.exe"), QString(), companions, 1, 1,
                       IniStore::mainIniPath(), tabFile);
    QCOMPARE(edit(&dialog, "lineEdit_5")->text(), shown);
    // Opening an entry for editing must not alter its companions: the text comes back exactly as
    // given, even with an empty piece in it.
    QCOMPARE(dialog.companions(), companions);
}

void TestEntryDialog::openFileReplacesTypedName()
{
    // The two dots matter: the name is taken up to the first one, and with its first letter raised
    // it becomes "Notepad".
    const QString chosen = m_dir->touch(QStringLiteral("prog/notepad.plus.exe"));
    const QString start = m_dir->touch(QStringLiteral("start/first.exe"));
    EntryDialog dialog;
    dialog.prepareAdd(QStringLiteral("Alt"), start, 0, IniStore::mainIniPath(), tabFile);
    // Typed over the name from prepareAdd(), to show that choosing a file replaces even a name the
    // user entered.
    edit(&dialog, "lineEdit")->setText(QStringLiteral("getippt"));

    // The file dialog is gone once the click returns, so the handler copies what is to be compared
    // into these variables. Capturing them by reference works because the handler runs during the
    // click.
    QString caption;
    QStringList filters;
    QString startFolder;
    m_answerer->then([&](QWidget *w) {
        auto *fileDialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(fileDialog);
        caption = fileDialog->windowTitle();
        startFolder = fileDialog->directory().absolutePath();
        filters = fileDialog->nameFilters();
        // Typed as a user would: the full path into the name field, which
        // holds the start file until then. accept() reads it at once.
        auto *nameField = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        QCOMPARE(nameField->text(), QFileInfo(start).fileName());
        nameField->setText(chosen);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog *>(fileDialog)->accept();
    });
    button(&dialog, "pushButton")->click();
    // Nothing left in the queue means the handler was really used; otherwise the comparisons below
    // would look at empty variables.
    QCOMPARE(m_answerer->pending(), 0);
    QVERIFY(!m_answerer->sawUnexpected());
    QCOMPARE(caption, QStringLiteral("Pfad des Programms auswählen/ändern"));
    QCOMPARE(startFolder, QFileInfo(start).absolutePath());
    // The filter is one string with ";;" between its parts, while nameFilters() returns the parts
    // as a list.
    QCOMPARE(filters, ProgramIntake::fileDialogFilter().split(QStringLiteral(";;")));
    QCOMPARE(edit(&dialog, "lineEdit")->text(), QStringLiteral("Notepad"));
    QCOMPARE(edit(&dialog, "lineEdit_2")->text(), chosen);
    QCOMPARE(dialog.path(), chosen);
}

// Queues the answer only; the file dialog opens when the caller clicks "Öffnen" afterwards.
void TestEntryDialog::chooseInFileDialog(const QString &path)
{
    // The path is captured by value because the handler runs after this function has returned.
    m_answerer->then([path](QWidget *w) {
        auto *fileDialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(fileDialog);
        auto *nameField = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        nameField->setText(path);
        static_cast<QDialog *>(fileDialog)->accept();
    });
}

// A file whose path holds "|" could not be stored: "Öffnen" refuses it with
// the message "Speichern" gives for a typed "|", and keeps what was there.
void TestEntryDialog::openFileRefusesSeparatorInPath()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Windows file names cannot hold \"|\"");
    const QString chosen = m_dir->touch(QStringLiteral("prog/odd|name.exe"));
    // Makes sure the file is there, so that the refusal can only be about the separator and not
    // about a missing file.
    QVERIFY(QFileInfo::exists(chosen));
    EntryDialog dialog;
    dialog.prepareAdd(QStringLiteral("Alt"), QString(), 0, IniStore::mainIniPath(), tabFile);
    // The answers are queued in the order the windows appear: first the file dialog, then the box
    // with the refusal.
    chooseInFileDialog(chosen);
    m_answerer->pressBox(QMessageBox::Ok);
    button(&dialog, "pushButton")->click();
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts(), QStringList{SeparatorRefused});
    // The static check gives the same text for the same path without any dialog.
    QCOMPARE(EntryDialog::fileRefusal(chosen), SeparatorRefused);
    QCOMPARE(edit(&dialog, "lineEdit")->text(), QStringLiteral("Alt"));
    QCOMPARE(edit(&dialog, "lineEdit_2")->text(), QString());
}

void TestEntryDialog::cancelledFileDialogChangesNothing()
{
    EntryDialog dialog;
    dialog.prepareAdd(QStringLiteral("Alt"), QStringLiteral("C:/alt.exe"), 0, IniStore::mainIniPath(), tabFile);
    // Stands for the user cancelling the file dialog; name and path must then be as prepareAdd()
    // left them.
    m_answerer->rejectDialog();
    button(&dialog, "pushButton")->click();
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(edit(&dialog, "lineEdit")->text(), QStringLiteral("Alt"));
    QCOMPARE(edit(&dialog, "lineEdit_2")->text(), QStringLiteral("C:/alt.exe"));
}

void TestEntryDialog::companionSelectionCancelKeepsCompanions()
{
    // Writes tabs into main.ini before pushButton_4 opens the selection.
    IniStore::writeDefaultTabs(IniStore::mainIniPath());
    EntryDialog dialog;
    dialog.prepareEdit(QStringLiteral("A"), QStringLiteral("C:/a.exe"), QString(), QStringLiteral("C:/a/x.exe?C:/b/y.exe"),
                       1, 1, IniStore::mainIniPath(), tabFile);
    m_answerer->rejectDialog();
    button(&dialog, "pushButton_4")->click();
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->seen().first().objectName, QStringLiteral("ChangeDialog"));
    QCOMPARE(edit(&dialog, "lineEdit_5")->text(), QStringLiteral("x;y"));
    // The field shows only short names, so the full paths are compared as well: cancelling must
    // keep both.
    QCOMPARE(dialog.companions(), QStringLiteral("C:/a/x.exe?C:/b/y.exe"));
}

void TestEntryDialog::companionSelectionReplacesCompanions()
{
    // The order of the names decides the page numbers used below: 0 is Tools, 1 is Spiele.
    m_dir->writeMainIni({QStringLiteral("Tools"), QStringLiteral("Spiele")});
    m_dir->writeTab(QStringLiteral("Tools"), {"A|C:/a.exe||", "B|C:/b.exe||"});
    m_dir->writeTab(QStringLiteral("Spiele"), {"S|C:/s.exe||"});
    EntryDialog dialog;
    // C:/old.exe belongs to no entry on either tab, so it must be gone after the first selection.
    dialog.prepareEdit(QStringLiteral("A"), QStringLiteral("C:/a.exe"), QString(), QStringLiteral("C:/old.exe"), 1, 2,
                       IniStore::mainIniPath(), tabFile);

    // Each opening starts unchecked, whatever was chosen before, and the
    // entry being edited may be its own companion.
    auto choose = [](QList<QPair<int, QString>> boxes) {
        // The list of boxes is copied into the returned handler, because the parameter no longer
        // exists when the handler runs. Each pair is a page number and the object name of a check
        // box.
        return [boxes](QWidget *w) {
            auto *tabs = w->findChild<QTabWidget *>();
            QVERIFY(tabs);
            for (QCheckBox *b : w->findChildren<QCheckBox *>())
                QVERIFY(!b->isChecked());
            // Both pages have a box named checkBox, so the search starts at the page and not at
            // the dialog. checkBox is the first entry of a page, checkBox_2 the second.
            for (const auto &pick : boxes)
                tabs->widget(pick.first)->findChild<QCheckBox *>(pick.second)->setChecked(true);
            // This is the selection dialog's own pushButton, which confirms the choice; the entry
            // dialog has a different button of the same name.
            w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        };
    };
    // Picks the first entry of each tab, A and S. The field joins their names with ";",
    // companions() their paths with "?".
    m_answerer->then(choose({{0, QStringLiteral("checkBox")}, {1, QStringLiteral("checkBox")}}));
    button(&dialog, "pushButton_4")->click();
    QCOMPARE(edit(&dialog, "lineEdit_5")->text(), QStringLiteral("A;S"));
    QCOMPARE(dialog.companions(), QStringLiteral("C:/a.exe?C:/s.exe"));

    // A new selection replaces the earlier one and does not add to it: only B remains, A and S are
    // gone.
    m_answerer->then(choose({{0, QStringLiteral("checkBox_2")}}));
    button(&dialog, "pushButton_4")->click();
    QCOMPARE(edit(&dialog, "lineEdit_5")->text(), QStringLiteral("B"));
    QCOMPARE(dialog.companions(), QStringLiteral("C:/b.exe"));

    // Confirming with nothing checked clears the companions, unlike cancelling, which keeps them.
    m_answerer->then(choose({}));
    button(&dialog, "pushButton_4")->click();
    QCOMPARE(edit(&dialog, "lineEdit_5")->text(), QString());
    QCOMPARE(dialog.companions(), QString());
}

void TestEntryDialog::cancelRejects()
{
    EntryDialog dialog;
    dialog.prepareAdd(QStringLiteral("A"), QStringLiteral("C:/a.exe"), 0, IniStore::mainIniPath(), tabFile);
    // exec() does not return before the dialog is closed, so the click on cancel has to be queued
    // first.
    m_answerer->then([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

// Enter must save wherever the focus is, including the place the dialog itself gives it on
// opening.
void TestEntryDialog::enterSaves_data()
{
    QTest::addColumn<QString>("input");   // where the user moved before Enter; empty: nowhere
    QTest::newRow("right after opening") << "";
    QTest::newRow("in the Id") << "lineEdit_3";
    QTest::newRow("in the services") << "lineEdit_4";
}

void TestEntryDialog::enterSaves()
{
    QFETCH(QString, input);

    EntryDialog dialog;
    // All inputs are valid and the Id is preset to 1, so a single Enter is enough to save without
    // a warning.
    dialog.prepareAdd(QStringLiteral("Editor"), QStringLiteral("C:/e/editor.exe"), 0, IniStore::mainIniPath(),
                      tabFile);
    // "Öffnen" would open a file dialog, which the answerer counts as unexpected.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (!input.isEmpty())
        dialog.findChild<QLineEdit *>(input)->setFocus();
    // focusWidget() gives the widget that has the focus within this dialog, or would get it, so
    // the key reaches the right one even if the window is not the active one.
    QWidget *focused = dialog.focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key_Return);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    // Neither a warning nor a file dialog may have opened, so Enter went to "Speichern" and not to
    // "Öffnen".
    QVERIFY(m_answerer->seen().isEmpty());
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestEntryDialog)
#include "tst_entrydialog.moc"
