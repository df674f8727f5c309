/*
 * Drives the store of tab files and main.ini from outside and checks the result three ways:
 * through the store's own readers, through the file's bytes, and through QSettings, which stands
 * for an older launcher. A typical test lays out files in the work folder m_dir, makes one change,
 * then compares return value, content and the notices gathered meanwhile. FileNotices is shared by
 * the whole process, so tests that count notices empty it with take() before the part they
 * measure. Tests that move the store's working directory put it back through a scope guard, since
 * later tests rely on it.
 */
#include "entryat.h"
#include "inistore.h"
#include "workdirtestcase.h"

#include "filenotices.h"
#include "inifile.h"
#include "tabnames.h"
#include "withoutreadrights.h"
#include "hangwatchdog.h"
#include "oddentries.h"
#include "otherlauncher.h"
#include "scratchvolume.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

using namespace IniStore;

namespace {
// The decision whether a program is gone belongs to the launcher; the store
// only removes what it is told.
bool isMissing(const QString &path)
{
    // QFile::exists follows links, so a link whose target is gone counts as missing too.
    return !QFile::exists(path);
}

// The entries these values spell, as the tests write them.
QList<Entry> entriesOf(const QStringList &values)
{
    QList<Entry> result;
    // Expected values go through splitEntry as well, so a short value such as "11" becomes an
    // entry named 11 with three empty fields and compares equal to what the store reads.
    for (const QString &value : values)
        result << splitEntry(value);
    return result;
}
} // namespace

// One change of a tab file: which, and at which position(s).
struct Step
{
    // The change comes first because the rows fill the struct in member order: Step{Step::Remove,
    // 50} is change and position, Step{Step::Place, 1, 4} adds from. Prune, Renumber and Append
    // read neither number, so their rows leave both at 0.
    enum Change { Prune, Remove, Renumber, Append, Write, Place } change;
    // Counts from 1 in the order the store reads the entries, which need not be the number in the
    // entry's key: with keys 01 and 03, position 2 is the entry under 03.
    int position = 0;
    int from = 0; // Place: the entry's position before
};
// Lets Step travel through QTest::addColumn and QFETCH, which carry values as QVariant. It has to
// stand at namespace scope, after the complete type.
Q_DECLARE_METATYPE(Step)

class TestIniStore : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: one ending in _data fills a table, and the slot without that
    // ending runs once per row. Rename both together, or the test runs without its rows and its
    // QFETCH finds no data.
    void entryKeyRule_data();
    void entryKeyRule();
    void splitEntryFields_data();
    void splitEntryFields();
    void keysEnumerateInPositionOrder();
    void defaultTabs();
    void removeAndRenumber_data();
    void removeAndRenumber();
    void removingMissingKeyIsHarmless();
    void pruneRemovesMissingAndCloses();
    void pruneLeavesIntactFileUntouched();
    void pruneMissingFileCreatesNothing();
    void placeEntryShiftsKeys_data();
    void placeEntryShiftsKeys();

    // main.ini
    void tabsInKeyOrderWithTheirFiles();
    void ensureMainIniWritesOnlyOnFirstStart();
    void resetLeavesOnlyTheDefaultTabs();
    void tabOperations_data();
    void tabOperations();
    void tabOrderIsWrittenAsGiven();
    void storedWindowSize_data();
    void storedWindowSize();
    void windowSizeIsWrittenAsNumbers();
    void resettableTabFilesStayInTheFolder();
    void tabFilesOfUnusableNamesAreLeftAlone_data();
    void tabFilesOfUnusableNamesAreLeftAlone();

    // Hand-edited and hostile files
    void renumberingKeepsEveryEntry_data();
    void renumberingKeepsEveryEntry();
    void tabKeysByValue();
    void readsUtf8_data();
    void readsUtf8();
    void readsBackslashesTypedByHand_data();
    void readsBackslashesTypedByHand();
    void unusableTabNamesAreReadOnly();
    void oneTaskPerPrunedFile();
    void nonRegularFilesAreLeftAlone_data();
    void nonRegularFilesAreLeftAlone();
    void failedWriteLeavesFileAndReaders_data();
    void failedWriteLeavesFileAndReaders();

    // What the store's own reader and writer keep
    void tabInAPathSurvivesPruning();
    void semicolonsAreText();
    void unknownLinesSurviveEveryWriter_data();
    void unknownLinesSurviveEveryWriter();
    void fileKeepsItsLineEndsAndMark();
    void deviceNamesAreRefused_data();
    void deviceNamesAreRefused();

    // Limits
    void tenThousandTabs();
    void eightyEntries();
    void hugeFileIsNotRead();
    void writeThatWouldPassTheLimit();

    // Other launchers, a vanished folder, files without rights
    void lockHeldByAnotherLauncher();
    void lockReleasedWithinTheWait();
    void appendEntries_data();
    void appendEntries();
    void appendEntriesAfterAnotherLaunchersAdd();
    void removeAppendedEntries_data();
    void removeAppendedEntries();
    void lockOfACrashedLauncher();
    void saveWhileAReaderHoldsTheFile();
    void workingDirectoryHeldFromTheStart();
    void vanishedFolderIsNotMadeAgain();
    void unreadableFiles();

private:
    // Runs one change of the store on a tab file, as a row of the table gives it.
    bool run(const struct Step &step, const QString &file);
    QStringList letters(int count) const;
    static QStringList groupKeys(const QString &file, const QString &group);
};

// Gives values "A|p||", "B|p||" and so on, one letter per entry, so a list's order can be read off
// its names. Past 26 the characters would leave the alphabet; a test that needs more joins several
// lists and thereby gets equal values at different positions.
QStringList TestIniStore::letters(int count) const
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString(QChar('A' + i)) + QStringLiteral("|p||");
    return values;
}

// Reads the keys with QSettings instead of the store, so a mistake shared by the store's reader
// and writer still shows. Keys come back sorted as text, not by number or file order; expected
// lists have to be in that order too, with "100" between "10" and "11".
QStringList TestIniStore::groupKeys(const QString &file, const QString &group)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.childKeys();
}

// Keys are padded to two digits. The rows around 9 and 10 sit where the padding ends: 9 gives
// "09", 10 gives "10".
void TestIniStore::entryKeyRule_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::newRow("first") << 1 << "01";
    QTest::newRow("ninth") << 9 << "09";
    QTest::newRow("tenth") << 10 << "10";
    QTest::newRow("eleventh") << 11 << "11";
    QTest::newRow("fiftieth") << 50 << "50";
}

void TestIniStore::entryKeyRule()
{
    QFETCH(int, position);
    QFETCH(QString, key);
    QCOMPARE(entryKey(position), key);
}

// A value is name, path, services and companions, split at "|". A "?" separates nothing at this
// level, so "A?B" stays one field. Missing fields come out empty and a fifth is dropped.
void TestIniStore::splitEntryFields_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("all four") << "Ed|C:/ed.exe|A?B|C:/x.exe" << QStringList{"Ed", "C:/ed.exe", "A?B", "C:/x.exe"};
    QTest::newRow("empty fields kept") << "Ed|C:/ed.exe||" << QStringList{"Ed", "C:/ed.exe", "", ""};
    QTest::newRow("two fields") << "Ed|C:/ed.exe" << QStringList{"Ed", "C:/ed.exe", "", ""};
    QTest::newRow("name only") << "Ed" << QStringList{"Ed", "", "", ""};
    QTest::newRow("empty") << "" << QStringList{"", "", "", ""};
    QTest::newRow("extra field ignored") << "a|b|c|d|e" << QStringList{"a", "b", "c", "d"};
}

// Splits each value and, where it has exactly three bars, joins it back. The way back holds just
// for those: "Ed" would return with all its bars as "Ed|||", and "a|b|c|d|e" would lose its last
// field.
void TestIniStore::splitEntryFields()
{
    QFETCH(QString, value);
    QFETCH(QStringList, fields);
    const Entry e = splitEntry(value);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments. The same holds for the other braced lists in QCOMPARE below.
    QCOMPARE((QStringList{e.name, e.path, e.services, e.companions}), fields);
    if (value.count('|') == 3)
        QCOMPARE(joinEntry(e), value);
}

// Builds a tab one entry at a time, each write going one past the last entry, starting with no
// file at all. Eleven entries are enough to cross from one digit to two.
void TestIniStore::keysEnumerateInPositionOrder()
{
    const QString file = m_dir->filePath("T.ini");
    for (int p = 1; p <= 11; ++p)
        QVERIFY(EntryAt::write(file, p, QString::number(p)));
    QStringList expected;
    for (int p = 1; p <= 11; ++p)
        expected << QString::number(p);
    QCOMPARE(entries(file), entriesOf(expected));
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    // Index 8 and 9 of the sorted keys are the ninth and tenth. Without the leading zero the text
    // order would be 1, 10, 11, 2, and a reader that goes by sorted keys would show the tenth
    // entry second.
    QCOMPARE(settings.childKeys().mid(8, 2), (QStringList{"09", "10"}));
}

// Checks the first main.ini in full: twelve tabs under TabControl, their twelve files under Path
// with absolute names in the work folder, and no other group.
void TestIniStore::defaultTabs()
{
    writeDefaultTabs(mainIniPath());
    QSettings settings(mainIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), (QStringList{"Path", "TabControl"}));
    const QStringList names{"Internet", "Tools", "Brenner", "AudioVisuell", "Spiele", "Programmierung",
                            "3D-Tools", "Sicherheit", "Office", "Grafik", "Treiber", "Programme"};
    settings.beginGroup("TabControl");
    QCOMPARE(settings.childKeys().size(), 12);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(settings.value(entryKey(i + 1)).toString(), names.at(i));
    // Groups nest in QSettings: without leaving TabControl first, the next beginGroup would look
    // for TabControl/Path and find no keys.
    settings.endGroup();
    settings.beginGroup("Path");
    QCOMPARE(settings.childKeys().size(), 12);
    for (const QString &name : names)
        QCOMPARE(settings.value(name).toString(), m_dir->path() + "/" + name + ".ini");
    // The store's own reader has to give the same order as the keys read above. The loop after it
    // shows that naming a tab in main.ini does not create its file.
    QCOMPARE(tabNames(mainIniPath()), names);
    for (const QString &name : names)
        QVERIFY(!QFile::exists(tabFilePath(name)));
}

// The rows take an entry from the middle, the start, the end and a list of one. "10 of 11" and
// "first of 10" also cross the two-digit border: in the first, the entry under 11 has to move to
// key 10, in the second the one under 10 moves to 09.
void TestIniStore::removeAndRenumber_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::newRow("3 of 5") << 5 << 3;
    QTest::newRow("only entry") << 1 << 1;
    QTest::newRow("10 of 11") << 11 << 10;
    QTest::newRow("first of 10") << 10 << 1;
    QTest::newRow("last of 12") << 12 << 12;
}

// After a removal the rest has to keep its order and close up to 01..N, so both the values and the
// keys are compared. For 3 of 5 the values are A, B, D, E under 01 to 04.
void TestIniStore::removeAndRenumber()
{
    QFETCH(int, count);
    QFETCH(int, position);
    const QStringList values = letters(count);
    const QString file = m_dir->writeTab("T", values);
    EntryAt::remove(file, position);
    QStringList expected = values;
    // Positions count from 1, list indexes from 0.
    expected.removeAt(position - 1);
    QCOMPARE(entryValues(file), expected);
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    QStringList keys;
    for (int p = 1; p <= expected.size(); ++p)
        keys << entryKey(p);
    // With at most eleven two-digit keys, text order and position order are the same, so this list
    // needs no sorting.
    QCOMPARE(settings.childKeys(), keys);
}

// Position 7 of a tab with three entries names nothing; the removal must not fall back to the last
// entry or disturb the others.
void TestIniStore::removingMissingKeyIsHarmless()
{
    const QString file = m_dir->writeTab("T", letters(3));
    EntryAt::remove(file, 7);
    QCOMPARE(entryValues(file), letters(3));
}

void TestIniStore::pruneRemovesMissingAndCloses()
{
    QStringList values;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("prog%1.exe").arg(i);
        // filePath just forms the name, touch also creates the file. So programs 2 and 4 are
        // missing and the others are there.
        const QString path = (i == 2 || i == 4) ? m_dir->filePath(name) : m_dir->touch(name);
        values << QStringLiteral("P%1|%2||").arg(i).arg(path);
    }
    const QString file = m_dir->writeTab("T", values);
    QVERIFY(pruneMissingPrograms(file, isMissing));
    // Entries 1, 3 and 5 stay in their order; the keys checked below close up to 01, 02, 03, with
    // no gaps where 02 and 04 were.
    QCOMPARE(entryValues(file), (QStringList{values[0], values[2], values[4]}));
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    QCOMPARE(settings.childKeys(), (QStringList{"01", "02", "03"}));
}

// A prune that finds nothing to remove returns false and must not write at all. Comparing bytes
// alone would miss a rewrite with the same content, so the modification time is compared too.
void TestIniStore::pruneLeavesIntactFileUntouched()
{
    const QString a = m_dir->touch("a.exe");
    const QString b = m_dir->touch("sub dir/b.exe");
    // The second entry has a blank in its path and fills the service and companion fields, so a
    // check that cut the path at a blank or took a wrong field would see a missing program.
    const QString file = m_dir->writeTab("T", {"A|" + a + "||", "B|" + b + "|S|" + a});
    const QByteArray before = WorkDirFixture::readFile(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    QTest::qWait(20); // a rewrite would show in the modification time
    QVERIFY(!pruneMissingPrograms(file, isMissing));
    QCOMPARE(WorkDirFixture::readFile(file), before);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
}

// Pruning a tab that has no file yet is no error: it reports no change and leaves no empty file
// behind.
void TestIniStore::pruneMissingFileCreatesNothing()
{
    const QString file = m_dir->filePath("Nothing.ini");
    QVERIFY(!pruneMissingPrograms(file, isMissing));
    QVERIFY(!QFile::exists(file));
}

void TestIniStore::placeEntryShiftsKeys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<int>("fromPosition");
    QTest::addColumn<QString>("after"); // letters, X for the placed entry
    // For an entry that is new, the old position is one past the last: 4 in a tab of three. A lies
    // before the place and stays, B and C move down by one, giving AXBC.
    QTest::newRow("new at 2 of 3") << 3 << 2 << 4 << "AXBC";
    // A move down closes the old place first: B leaves 2, C and D move up to 2 and 3, and X lands
    // at 4 with E untouched behind it.
    QTest::newRow("2 to 4 of 5") << 5 << 4 << 2 << "ACDXE";
    QTest::newRow("2 to 1 of 5") << 5 << 1 << 2 << "XACDE";
    QTest::newRow("stays at 3") << 5 << 3 << 3 << "ABXDE";
    QTest::newRow("new at 9 of 9, 09 moves to 10") << 9 << 9 << 10 << "ABCDEFGHXI";
}

// Runs one placement and compares values and keys. The value passed in replaces the entry that
// stood at the old position, so in "2 to 4 of 5" B is gone and X stands for it.
void TestIniStore::placeEntryShiftsKeys()
{
    QFETCH(int, count);
    QFETCH(int, newPosition);
    QFETCH(int, fromPosition);
    QFETCH(QString, after);
    // All four fields are filled, so a placement that lost one of them would show in the
    // comparison.
    const QString placed = QStringLiteral("X|C:/x.exe|s1?s2|C:/c.exe");
    const QString file = m_dir->writeTab("T", letters(count));
    EntryAt::place(file, newPosition, fromPosition, placed);

    QStringList expected;
    // Spells the expected list from its letters: X stands for the placed value, any other letter
    // for the entry letters() made.
    for (const QChar letter : after)
        expected << (letter == 'X' ? placed : QString(letter) + QStringLiteral("|p||"));
    QCOMPARE(entryValues(file), expected);
    QStringList keys;
    for (int k = 1; k <= after.size(); ++k)
        keys << entryKey(k);
    QCOMPARE(groupKeys(file, "Tab"), keys);
}

void TestIniStore::tabsInKeyOrderWithTheirFiles()
{
    // Written as text: QSettings orders new keys by name on Linux and as
    // they were set on Windows.
    m_dir->touch(QStringLiteral("main.ini"),
                 "[TabControl]\n03=Dritter\n01=Erster\n02=OhnePfad\n\n[Path]\n"
                 "Dritter=D:/anderswo/Dritter.ini\nErster=" + tabFilePath("Erster").toUtf8()
                     + "\nVerwaist=" + tabFilePath("Verwaist").toUtf8() + "\n"); // in no TabControl value
    // tabs() follows TabControl's keys by number, not their order in the file, and gives each tab
    // the file it will use. tabFiles() further down returns the Path values as written, so the
    // same D: path appears there unchanged.
    const QList<Tab> listed = tabs(mainIniPath());
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed.at(0).name, QStringLiteral("Erster"));
    QCOMPARE(listed.at(0).file, tabFilePath("Erster"));
    // Without a Path the tab is its own file; a Path to a place that is not
    // there (D: here, or a drive gone) names the file of that name here.
    QCOMPARE(listed.at(1).name, QStringLiteral("OhnePfad"));
    QCOMPARE(listed.at(1).file, tabFilePath("OhnePfad"));
    QCOMPARE(listed.at(2).name, QStringLiteral("Dritter"));
    QCOMPARE(listed.at(2).file, tabFilePath("Dritter"));
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"Erster", "OhnePfad", "Dritter"}));
    // Every Path value, in key order, whether a tab lists it or not.
    QCOMPARE(tabFiles(mainIniPath()),
             (QStringList{"D:/anderswo/Dritter.ini", tabFilePath("Erster"), tabFilePath("Verwaist")}));
    // A missing main.ini reads as no tabs, and reading does not create it.
    QVERIFY(tabs(m_dir->filePath("fehlt.ini")).isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath("fehlt.ini")));
}

// The return value tells whether the file was written: true with no main.ini there, false once one
// exists. The user's own single tab has to survive the second call byte for byte.
void TestIniStore::ensureMainIniWritesOnlyOnFirstStart()
{
    QVERIFY(ensureMainIni(mainIniPath()));
    QCOMPARE(tabNames(mainIniPath()), defaultTabNames());
    m_dir->writeMainIni({"Eigener"});
    const QByteArray before = WorkDirFixture::readFile(mainIniPath());
    QVERIFY(!ensureMainIni(mainIniPath()));
    QCOMPARE(WorkDirFixture::readFile(mainIniPath()), before);
}

// A reset rebuilds main.ini from nothing: the user's tab, the window size and a group the launcher
// does not know are all gone afterwards, unlike in the other writers.
void TestIniStore::resetLeavesOnlyTheDefaultTabs()
{
    m_dir->writeMainIni({"Meine", "Tools"});
    writeWindowSize(mainIniPath(), QSize(1000, 600));
    // The temporary QSettings writes the file when it is destroyed at the end of this statement,
    // so the foreign key is on disk before the reset runs.
    QSettings(mainIniPath(), QSettings::IniFormat).setValue("Fremd/key", "value");

    resetMainIni(mainIniPath());

    QSettings settings(mainIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), (QStringList{"Path", "TabControl"}));
    // Twelve keys in TabControl and twelve in Path make 24; a left-over Size or Fremd key would
    // raise the count.
    QCOMPARE(settings.allKeys().size(), 24);
    QCOMPARE(tabNames(mainIniPath()), defaultTabNames());
    for (const Tab &tab : tabs(mainIniPath()))
        QCOMPARE(tab.file, tabFilePath(tab.name));
}

// Rows for adding, renaming and removing. A rename or removal finds its tab by the name at the
// given position in the list before; an add goes to the end and its position column merely
// documents where.
void TestIniStore::tabOperations_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name"); // added or new name
    QTest::addColumn<QStringList>("after");

    const QStringList four{"A", "B", "C", "D"};
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("T%1").arg(i);
    QStringList twelveWithoutTenth = twelve;
    // Index 9 is the tenth tab, T10. Removing it makes T11 and T12 move to keys 10 and 11.
    twelveWithoutTenth.removeAt(9);

    QTest::newRow("add after the last") << four << "add" << 5 << "E" << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("add to none") << QStringList() << "add" << 1 << "A" << QStringList{"A"};
    QTest::newRow("rename the second") << four << "rename" << 2 << "X" << QStringList{"A", "X", "C", "D"};
    // A tab without a name has an entry in TabControl but none in Path, so renaming it has to
    // create its Path key instead of replacing one.
    QTest::newRow("rename a tab without a name") << QStringList{"A", "", "C"} << "rename" << 2 << "X"
                                                 << QStringList{"A", "X", "C"};
    QTest::newRow("remove the second") << four << "remove" << 2 << "" << QStringList{"A", "C", "D"};
    QTest::newRow("remove the first") << four << "remove" << 1 << "" << QStringList{"B", "C", "D"};
    QTest::newRow("remove the last") << four << "remove" << 4 << "" << QStringList{"A", "B", "C"};
    QTest::newRow("remove the tenth of twelve") << twelve << "remove" << 10 << "" << twelveWithoutTenth;
    QTest::newRow("remove one of two") << QStringList{"A", "B"} << "remove" << 1 << "" << QStringList{"B"};
    QTest::newRow("remove a tab without a name") << QStringList{"A", "", "C"} << "remove" << 2 << ""
                                                 << QStringList{"A", "C"};
    // Position 7 is past the four tabs, so the test asks for a name no tab has and expects
    // Outcome::Changed with the list as before.
    QTest::newRow("remove past the end") << four << "remove" << 7 << "" << four;
}

// Each operation keeps TabControl at 1..N without gaps and Path holding
// exactly the listed tabs' files.
void TestIniStore::tabOperations()
{
    QFETCH(QStringList, before);
    QFETCH(QString, operation);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    // The window size is written as well before the operation, to show at the end that a change of
    // the tabs leaves the Size group alone.
    m_dir->writeMainIni(before);
    writeWindowSize(mainIniPath(), QSize(900, 500));

    if (operation == "add") {
        QCOMPARE(addTab(mainIniPath(), name), Outcome::Done);
    } else if (operation == "rename") {
        QCOMPARE(renameTab(mainIniPath(), before.at(position - 1), name, tabFilePath(name)), Outcome::Done);
    } else {
        // A tab past the end is none the user sees: nothing is written.
        QCOMPARE(removeTab(mainIniPath(), before.value(position - 1, QStringLiteral("?"))),
                 position <= before.size() ? Outcome::Done : Outcome::Changed);
    }

    QCOMPARE(tabNames(mainIniPath()), after);
    // TabControl must hold 01 to N. Up to twelve keys with two digits sort as text just as they do
    // by number.
    QStringList keys;
    for (int p = 1; p <= after.size(); ++p)
        keys << entryKey(p);
    QCOMPARE(groupKeys(mainIniPath(), "TabControl"), keys);
    QStringList named = after;
    // A null and an empty QString compare equal, so this drops the nameless tabs, which have no
    // key in Path.
    named.removeAll(QString());
    // Path keys come back in text order, so the expected names are sorted the same way: T1, T11,
    // T12, T2.
    named.sort();
    QCOMPARE(groupKeys(mainIniPath(), "Path"), named);
    // Reads each tab back through the store: a named tab has its file in the work folder, a
    // nameless one has an empty file name.
    for (const Tab &tab : tabs(mainIniPath()))
        QCOMPARE(tab.file, tab.name.isEmpty() ? QString() : tabFilePath(tab.name));
    // The other groups are left alone.
    QCOMPARE(windowSize(mainIniPath()), QSize(900, 500));
}

// Reordering rewrites TabControl alone. Path is looked up by name, not by number, so its keys stay
// as they were.
void TestIniStore::tabOrderIsWrittenAsGiven()
{
    m_dir->writeMainIni({"A", "B", "C"});
    const QStringList paths = groupKeys(mainIniPath(), "Path");
    writeTabOrder(mainIniPath(), {"C", "A", "B"});
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"C", "A", "B"}));
    QCOMPARE(groupKeys(mainIniPath(), "Path"), paths);
}

// windowSize() hands on what it finds without judging it: a negative width comes back as -5, while
// a missing value or one that is no number becomes 0. Making a usable size of that is up to the
// caller. "1000px" counts as no number, not as 1000.
void TestIniStore::storedWindowSize_data()
{
    QTest::addColumn<QByteArray>("text"); // main.ini as written by hand
    QTest::addColumn<QSize>("size");
    QTest::newRow("stored") << QByteArray("[Size]\nwidth=1000\nheight=600\n") << QSize(1000, 600);
    QTest::newRow("number with text") << QByteArray("[Size]\nwidth=1000px\nheight=600\n") << QSize(0, 600);
    QTest::newRow("not a number") << QByteArray("[Size]\nwidth=1000\nheight=abc\n") << QSize(1000, 0);
    QTest::newRow("negative") << QByteArray("[Size]\nwidth=-5\nheight=600\n") << QSize(-5, 600);
    QTest::newRow("height missing") << QByteArray("[Size]\nwidth=1000\n") << QSize(1000, 0);
    QTest::newRow("no Size group") << QByteArray("[TabControl]\n01=A\n") << QSize(0, 0);
    // A null QByteArray tells the test to create no main.ini at all, which is different from
    // creating an empty one.
    QTest::newRow("no file") << QByteArray() << QSize(0, 0);
}

void TestIniStore::storedWindowSize()
{
    QFETCH(QByteArray, text);
    QFETCH(QSize, size);
    if (!text.isNull())
        m_dir->touch("main.ini", text);
    QCOMPARE(windowSize(mainIniPath()), size);
}

// Width and height are two keys with plain decimal numbers. Given a QSize, QSettings would write
// one value in its own @Size(...) notation, which neither of the text checks would find.
void TestIniStore::windowSizeIsWrittenAsNumbers()
{
    m_dir->writeMainIni({"A"});
    writeWindowSize(mainIniPath(), QSize(1024, 700));
    const QByteArray text = WorkDirFixture::readFile(mainIniPath());
    QVERIFY(text.contains("[Size]"));
    QVERIFY(text.contains("width=1024"));
    QVERIFY(text.contains("height=700"));
    QCOMPARE(windowSize(mainIniPath()), QSize(1024, 700));
    QCOMPARE(tabNames(mainIniPath()), QStringList{"A"});
}

// Lists the tab files a reset may touch. Path values come from a file anyone can edit, so entries
// leading outside the folder, to main.ini or to something that is no tab file have to be left out.
void TestIniStore::resettableTabFilesStayInTheFolder()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    {
        // The block ends the life of this QSettings, which writes the file; the store reads it
        // afterwards.
        QSettings settings(mainIniPath(), QSettings::IniFormat);
        settings.setValue("Path/Internet", tabFilePath("Internet"));
        settings.setValue("Path/Alt", tabFilePath("Alt"));
        // A second tab with Alt's file: the file must appear in the result once.
        settings.setValue("Path/Doppelt", tabFilePath("Alt"));
        settings.setValue("Path/Fremd", outside.filePath("victim.ini"));
        // A relative path that climbs out of the folder has to be refused just like the absolute
        // one before it.
        settings.setValue("Path/Relativ", QDir(m_dir->path()).relativeFilePath(outside.filePath("r.ini")));
        settings.setValue("Path/Selbst", mainIniPath());
        // Where the file system ignores case this is main.ini itself, so the name is refused
        // whatever its case.
        settings.setValue("Path/Gross", m_dir->filePath("MAIN.INI"));
        settings.setValue("Path/Tief", m_dir->filePath("sub/Nested.ini"));
        settings.setValue("Path/Notiz", m_dir->filePath("notes.txt"));
        // Ends in .ini but has nothing before it, so it belongs to no tab name.
        settings.setValue("Path/Leer", m_dir->filePath(".ini"));
        settings.setValue("Path/Nichts", "");
    }
    // Of the eleven Path values Alt and Internet remain. Meine comes from the second argument
    // alone, and Internet is in Path, in that argument and among the twelve default tabs, yet
    // counts once: 2 + 12 = 14 files.
    QStringList expected{tabFilePath("Alt"), tabFilePath("Meine")};
    for (const QString &name : defaultTabNames())
        expected << tabFilePath(name);
    expected.sort();

    QStringList files = resettableTabFiles(mainIniPath(), {tabFilePath("Meine"), tabFilePath("Internet")});
    // The order of the list is no part of the promise, so both sides are sorted before they are
    // compared.
    files.sort();
    QCOMPARE(files, expected);
}

// Besides a plain name, the rows give main in two spellings, a name with a folder in it and an
// empty one. Each of the last four has to be refused as source, as target and for removal.
void TestIniStore::tabFilesOfUnusableNamesAreLeftAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("usable") << "Alt" << true;
    QTest::newRow("main") << "main" << false;
    QTest::newRow("MAIN") << "MAIN" << false;
    QTest::newRow("in a folder") << "sub/Alt" << false;
    QTest::newRow("empty") << "" << false;
}

// A tab name from a hand-edited main.ini must not move or delete main.ini or
// a file anywhere but a tab file of the working directory.
void TestIniStore::tabFilesOfUnusableNamesAreLeftAlone()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    m_dir->writeMainIni({"A"});
    // For "main" this path is the main.ini written just before, so the file exists already and
    // keeps its content; for the other names one is created where needed, since a refusal proves
    // nothing when there is no file to move.
    const QString file = tabFilePath(name);
    if (!QFile::exists(file))
        m_dir->touch(QDir(m_dir->path()).relativeFilePath(file), "[Tab]\n01=P|p||\n");
    const QByteArray content = WorkDirFixture::readFile(file);

    // A usable file really moves, so the old name is gone and the new one exists. A refused move
    // leaves the old file and creates no new one.
    QCOMPARE(moveTabFile(file, tabFilePath("Neu")), usable);
    QCOMPARE(QFile::exists(file), !usable);
    QCOMPARE(QFile::exists(tabFilePath("Neu")), usable);
    if (!usable) {
        // The other direction: a good tab file must not be moved onto an unusable name, where it
        // could replace main.ini.
        const QString other = m_dir->touch("Anders.ini", "[Tab]\n01=Q|q||\n");
        QVERIFY(!moveTabFile(other, file));
        QVERIFY(QFile::exists(other));
    }
    // A usable tab now lies under its new name, an unusable one is still where it was. The removal
    // has to succeed for the first and be refused for the second.
    QCOMPARE(removeTabFile(usable ? tabFilePath("Neu") : file), usable);
    QVERIFY(!QFile::exists(tabFilePath("Neu")));
    if (!usable)
        QCOMPARE(WorkDirFixture::readFile(file), content);
}

namespace {
// A tab file's text with one entry per key; a value "name" becomes
// "name|<program>||", its program present unless the name starts with "gone".
QByteArray tabText(const QStringList &keys, const QStringList &names, const QString &folder)
{
    QByteArray text = "[Tab]\n";
    for (int i = 0; i < keys.size(); ++i) {
        // Any name beginning with "gone" gets a path to absent.exe, which no test creates; all
        // others share present.exe, which the caller has to create before pruning.
        const QString program = folder + (names.at(i).startsWith("gone") ? "/absent.exe" : "/present.exe");
        text += keys.at(i).toUtf8() + '=' + IniStore::joinEntry(names.at(i), program, "", "").toUtf8() + '\n';
    }
    return text;
}

// Joins the prefix with each number from first to last, padded with zeros to the width:
// numbered("e", 1, 120, 3) runs from e001 to e120, and numbered("", 1, 99, 2) from 01 to 99.
QStringList numbered(const QString &prefix, int first, int last, int width)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return list;
}

// Keys as the launcher writes them, in position order. From 100 on this is no longer text order,
// so sort the list before comparing it with what groupKeys returns.
QStringList launcherKeys(int count)
{
    QStringList keys;
    for (int p = 1; p <= count; ++p)
        keys << entryKey(p);
    return keys;
}

// Cuts values down to their names, as the program paths contain the work folder, which the tables
// cannot know.
QStringList namesOf(const QStringList &values)
{
    QStringList names;
    for (const QString &value : values)
        names << splitEntry(value).name;
    return names;
}
} // namespace

// Turns a row's Step into one store call and returns whether the file was changed. The entry it
// writes or places is named "new" and names present.exe in the work folder.
bool TestIniStore::run(const Step &step, const QString &file)
{
    const QString value = joinEntry("new", m_dir->filePath("present.exe"), "", "");
    switch (step.change) {
    case Step::Prune:
        return pruneMissingPrograms(file, isMissing);
    case Step::Remove:
        return EntryAt::remove(file, step.position);
    // Renumbering is done on an IniFile directly: opened for writing, changed in memory, and saved
    // by commit(), whose result is the step's result.
    case Step::Renumber: {
        IniFile ini(file, IniFile::Access::Write);
        ini.renumber(QStringLiteral("Tab"));
        return ini.commit();
    }
    case Step::Append:
        // appendEntry returns the new entry's position, counted from 1, and 0 when it was refused.
        return appendEntry(file, splitEntry(value)) > 0;
    case Step::Write:
        return EntryAt::write(file, step.position, value);
    case Step::Place:
        return EntryAt::place(file, step.position, step.from, value);
    }
    // Each value of the enum returns from its case; this line keeps the function complete for any
    // other value.
    return false;
}

void TestIniStore::renumberingKeepsEveryEntry_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QStringList>("after"); // names, in position order

    // 99 keys with two digits and 21 with three make 120, in number order in the file.
    QStringList hundred20 = numbered("", 1, 99, 2) + numbered("", 100, 120, 3);
    QStringList names120 = numbered("e", 1, 120, 3);
    // Pruning looks at the shown entries, the first 50; the rest stay.
    QStringList oneGone = names120;
    // Index 36 is the 37th entry; the "gone" prefix makes tabText give it the absent program. It
    // lies among the first 50, so pruning has to remove it.
    oneGone[36] = "gone037";
    QStringList without37 = names120;
    without37.removeAt(36);
    QStringList without50 = names120;
    // Index 49 is the 50th entry, the last one the window shows. Its removal has to bring the 51st
    // up and keep the 70 behind it.
    without50.removeAt(49);

    QTest::newRow("01 ... 120, one program gone, start-up pruning")
        << hundred20 << oneGone << Step{Step::Prune} << without37;
    QTest::newRow("01 ... 120, Löschen of the 50th") << hundred20 << names120 << Step{Step::Remove, 50} << without50;
    QTest::newRow("01 ... 120, renumbered") << hundred20 << names120 << Step{Step::Renumber} << names120;
    // Key 00 has the value 0 and so comes first; after the prune it is 01 and the others move up
    // by one instead of being overwritten.
    QTest::newRow("00 01 02, 03 gone, start-up pruning")
        << QStringList{"00", "01", "02", "03"} << QStringList{"z", "a", "b", "gone"} << Step{Step::Prune}
        << QStringList{"z", "a", "b"};
    QTest::newRow("1 2 3, the second removed")
        << QStringList{"1", "2", "3"} << QStringList{"a", "b", "c"} << Step{Step::Remove, 2} << QStringList{"a", "c"};
    // By number the order is 1, 2, 10. By text it would be 1, 10, 2, and by file order 10, 2, 1,
    // so this row tells the three apart.
    QTest::newRow("10 2 1 in file order, renumbered")
        << QStringList{"10", "2", "1"} << QStringList{"ten", "two", "one"} << Step{Step::Renumber}
        << QStringList{"one", "two", "ten"};
    // Keys 1 and 01 have the same value and both entries must survive. The one that comes first in
    // the file goes first, and the old 02 becomes 03.
    QTest::newRow("1 and 01 both, renumbered: file order between them")
        << QStringList{"1", "01", "02"} << QStringList{"first", "second", "third"} << Step{Step::Renumber}
        << QStringList{"first", "second", "third"};
    // Keys that are no numbers follow the numbered ones in the order of the file, so bee stays
    // before ay although b sorts after a.
    QTest::newRow("names after numbers, in file order")
        << QStringList{"b", "02", "a", "01"} << QStringList{"bee", "two", "ay", "one"} << Step{Step::Renumber}
        << QStringList{"one", "two", "bee", "ay"};
    // Two entries are there, so a new key taken from the count would be 03 and would overwrite c.
    // The gap has to be closed first: c goes to 02 and the new entry to 03.
    QTest::newRow("gap 01 03, appended: 03 is kept")
        << QStringList{"01", "03"} << QStringList{"a", "c"} << Step{Step::Append} << QStringList{"a", "c", "new"};
    QTest::newRow("1 2 3, appended") << QStringList{"1", "2", "3"} << QStringList{"a", "b", "c"} << Step{Step::Append}
                                     << QStringList{"a", "b", "c", "new"};
    // Position 2 means the second entry, which lies under key 03. Writing key 02 as it stands
    // would give three entries.
    QTest::newRow("gap 01 03, second replaced")
        << QStringList{"01", "03"} << QStringList{"a", "c"} << Step{Step::Write, 2} << QStringList{"a", "new"};
    // Position 9 in a tab of two is past the end, so the entry becomes the third and no gap up to
    // 09 is left.
    QTest::newRow("gap 01 03, written past the end")
        << QStringList{"01", "03"} << QStringList{"a", "c"} << Step{Step::Write, 9} << QStringList{"a", "c", "new"};
    // One past the last of three entries is 4, which marks the entry as new; nothing is taken away
    // and a, b, c move down by one.
    QTest::newRow("1 2 10, new one placed first")
        << QStringList{"1", "2", "10"} << QStringList{"a", "b", "c"} << Step{Step::Place, 1, 4}
        << QStringList{"new", "a", "b", "c"};
    // The entry c at position 3 is replaced by the new value and goes to the front, while a and b
    // move to 2 and 3.
    QTest::newRow("1 2 10, third moved to 1")
        << QStringList{"1", "2", "10"} << QStringList{"a", "b", "c"} << Step{Step::Place, 1, 3} << QStringList{"new", "a", "b"};
}

// Whatever keys a hand-edited file has, an operation reads them by value
// (then the rest in file order), drops or overwrites nothing and leaves the
// launcher's own keys 01..N behind.
void TestIniStore::renumberingKeepsEveryEntry()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, names);
    QFETCH(Step, step);
    QFETCH(QStringList, after);
    m_dir->touch("present.exe");
    // The file is written as raw text, since neither the store nor QSettings could produce these
    // keys in this order.
    const QString file = m_dir->touch("T.ini", tabText(keys, names, m_dir->path()));

    QVERIFY(run(step, file));

    // Names are compared in the order the store reads them, then the bare keys through QSettings.
    // Together they show that no entry was dropped and that none kept an old key.
    QCOMPARE(namesOf(entryValues(file)), after);
    QStringList keysAfter = launcherKeys(after.size());
    keysAfter.sort(); // as the settings list them
    QCOMPARE(groupKeys(file, "Tab"), keysAfter);
    // Odd keys are no reason to bother the user: a successful change on such a file tells nothing.
    QVERIFY(FileNotices::take().isEmpty());
}

// The same reading by number for main.ini. Sorted as text, the keys 1, 10, 2, 3 would list the
// tabs as A, D, B, C; by value they are A, B, C, D.
void TestIniStore::tabKeysByValue()
{
    m_dir->touch("main.ini", "[TabControl]\n10=D\n2=B\n1=A\n3=C\n[Path]\nA=" + tabFilePath("A").toUtf8()
                                 + "\nB=" + tabFilePath("B").toUtf8() + "\nC=" + tabFilePath("C").toUtf8()
                                 + "\nD=" + tabFilePath("D").toUtf8() + "\n");
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"A", "B", "C", "D"}));

    // Closing the second tab, as the window does it.
    QCOMPARE(removeTab(mainIniPath(), "B"), Outcome::Done);
    // The removal also replaces the typed keys 1, 3 and 10 by 01, 02 and 03 and takes B out of
    // Path.
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"A", "C", "D"}));
    QCOMPARE(groupKeys(mainIniPath(), "TabControl"), launcherKeys(3));
    QCOMPARE(groupKeys(mainIniPath(), "Path"), (QStringList{"A", "C", "D"}));

    // The fourth tab is added to the renumbered three, and then all four are written in a new
    // order, again under 01 to 04.
    QCOMPARE(addTab(mainIniPath(), "E"), Outcome::Done);
    QCOMPARE(writeTabOrder(mainIniPath(), {"E", "D", "C", "A"}), Outcome::Done);
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"E", "D", "C", "A"}));
    QCOMPARE(groupKeys(mainIniPath(), "TabControl"), launcherKeys(4));
}

void TestIniStore::readsUtf8_data()
{
    // Values and keys are escaped differently, a backslash form for values and a percent form for
    // keys, so each row gives the name once for either side.
    QTest::addColumn<QByteArray>("bytes");    // a name as a value holds it
    QTest::addColumn<QByteArray>("keyBytes"); // the same name as a key
    QTest::addColumn<QString>("expected");    // the name as read

    QTest::newRow("UTF-8 without mark") << QByteArray("B\xc3\xbcro") << QByteArray("B\xc3\xbcro") << QStringLiteral("Büro");
    QTest::newRow("Latin-1, as before") << QByteArray("B\xfcro") << QByteArray("B\xfcro") << QStringLiteral("Büro");
    QTest::newRow("escaped, as the launcher writes") << QByteArray("B\\xfcro") << QByteArray("B%FCro")
                                                     << QStringLiteral("Büro");
    // Bytes that are no UTF-8 keep their old meaning, one character each.
    QTest::newRow("invalid UTF-8") << QByteArray("\xc3\xbc\xff") << QByteArray("\xc3\xbc\xff")
                                   << QStringLiteral("Ã¼ÿ");
}

// A modern editor writes UTF-8; the entry's path must read as the folder it
// names, or start-up pruning would delete the entry of an existing program.
void TestIniStore::readsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, keyBytes);
    QFETCH(QString, expected);
    // The folder has the name as it should be read. If the bytes were read any other way, the path
    // would lead to no folder and the program would count as missing.
    const QString folder = m_dir->path() + "/" + expected + "tools";
    QVERIFY(QDir().mkpath(folder));
    m_dir->touch(QDir(m_dir->path()).relativeFilePath(folder + "/app.exe"));
    const QByteArray path = m_dir->path().toUtf8() + "/" + bytes + "tools/app.exe";
    // The second entry names a program that is not there, so the prune has a reason to rewrite the
    // file and the first line is put to the test.
    const QString file = m_dir->touch("T.ini", "[Tab]\n01=" + bytes + "|" + path + "||\n02=Zwei|"
                                                + m_dir->path().toUtf8() + "/fehlt.exe||\n");

    const QStringList values = entryValues(file);
    QCOMPARE(values.size(), 2);
    QCOMPARE(splitEntry(values.at(0)).name, expected);
    QCOMPARE(splitEntry(values.at(0)).path, folder + "/app.exe");

    // The program is there, so only the second entry goes; the line that
    // stays keeps its bytes, whatever they were read as.
    QVERIFY(pruneMissingPrograms(file, isMissing));
    QCOMPARE(entryValues(file), QStringList{values.at(0)});
    const QByteArray written = WorkDirFixture::readFile(file);
    // The whole file is compared, not just the line: nothing else may be added, and the bytes must
    // not be turned into UTF-8 or into escapes.
    QCOMPARE(written, "[Tab]\n01=" + bytes + "|" + path + "||\n");

    // main.ini: the tab's name and its Path key, both typed in UTF-8; the
    // Path names a tab file kept in that folder.
    m_dir->touch(QDir(m_dir->path()).relativeFilePath(folder + "/Liste.ini"), "[Tab]\n");
    const QByteArray listPath = m_dir->path().toUtf8() + "/" + bytes + "tools/Liste.ini";
    // Name and Path key are spelled as the row gives them, so the tab finds its file if both read
    // as the same text.
    m_dir->touch("main.ini", "[TabControl]\n01=" + bytes + "\n[Path]\n" + keyBytes + "=" + listPath + "\n");
    const QList<Tab> listed = tabs(mainIniPath());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).name, expected);
    QCOMPARE(listed.at(0).file, folder + "/Liste.ini");
    // Removing the tab finds that key as well.
    QCOMPARE(removeTab(mainIniPath(), expected), Outcome::Done);
    QCOMPARE(groupKeys(mainIniPath(), "Path"), QStringList());
}

void TestIniStore::readsBackslashesTypedByHand_data()
{
    QTest::addColumn<QByteArray>("typed"); // the path as the file holds it
    QTest::addColumn<QString>("expected");  // the path as read

    QTest::newRow("Windows path") << QByteArray("C:\\Programme\\Tools\\app.exe")
                                  << QStringLiteral("C:\\Programme\\Tools\\app.exe");
    // "\n", "\t", "\b", "\a" and "\x86" would be control characters.
    QTest::newRow("letters of escapes") << QByteArray("D:\\new\\tools\\bin\\x86\\app.exe")
                                        << QStringLiteral("D:\\new\\tools\\bin\\x86\\app.exe");
    // The two backslashes at the start of a share stay two. In the row written by the launcher, by
    // contrast, each pair inside the path is one escaped backslash and reads as a single one.
    QTest::newRow("share") << QByteArray("\\\\server\\share\\app.exe")
                           << QStringLiteral("\\\\server\\share\\app.exe");
    // The backslash is the last character of the path and must not swallow the bar that follows it
    // in the entry.
    QTest::newRow("folder of a drive") << QByteArray("E:\\") << QStringLiteral("E:\\");
    QTest::newRow("UTF-8") << QByteArray("C:\\B\xc3\xbcro\\app.exe") << QStringLiteral("C:\\Büro\\app.exe");
    // What the launcher writes keeps its meaning.
    QTest::newRow("written by the launcher") << QByteArray("C:\\\\Programme\\\\app.exe")
                                             << QStringLiteral("C:\\Programme\\app.exe");
    QTest::newRow("escaped character") << QByteArray("C:/B\\xfcro/\\x65e5.exe")
                                       << QStringLiteral("C:/Büro/\u65e5.exe");
}

// Windows users type paths with single backslashes; read as INI escapes they
// name no file, and start-up pruning would delete the entry.
void TestIniStore::readsBackslashesTypedByHand()
{
    QFETCH(QByteArray, typed);
    QFETCH(QString, expected);
    // The typed path stands in two entries with one between them that will go. Thus one line keeps
    // its key through the prune and the other has to move from 03 to 02.
    const QString file = m_dir->touch("T.ini", "[Tab]\n01=Eins|" + typed + "||\n02=Zwei|fehlt.exe||\n03=Drei|"
                                                + typed + "|Dienst|\n");
    const QStringList before{joinEntry("Eins", expected, QString(), QString()),
                             joinEntry("Zwei", "fehlt.exe", QString(), QString()),
                             joinEntry("Drei", expected, "Dienst", QString())};
    QCOMPARE(entryValues(file), before);

    // A save keeps what it did not touch, in the form the launcher writes.
    const auto onlyZwei = [](const QString &path) { return path == QStringLiteral("fehlt.exe"); };
    // The typed paths need not exist on the test machine, so the test decides itself that
    // fehlt.exe alone is missing; isMissing would remove the other two as well.
    QVERIFY(pruneMissingPrograms(file, onlyZwei));
    QCOMPARE(entryValues(file), (QStringList{before.at(0), before.at(2)}));
    // The entry that kept its key and value keeps its line as typed.
    QVERIFY(WorkDirFixture::readFile(file).contains("\n01=Eins|" + typed + "||\n"));
    // With the first entry gone the third is rewritten under 01. Its path has to read the same
    // after this second move.
    QVERIFY(EntryAt::remove(file, 1));
    QCOMPARE(entryValues(file), QStringList{before.at(2)});
}

void TestIniStore::unusableTabNamesAreReadOnly()
{
    // Empties what earlier tests left, so the counts below belong to this test.
    FileNotices::take();
    m_dir->writeMainIni({"Gut", "../../x", "a:b"});
    const QList<Tab> listed = tabs(mainIniPath());
    // Tabs with unusable names are still listed, so the user sees them, but they are marked
    // read-only.
    QCOMPARE(listed.size(), 3);
    QVERIFY(!listed.at(0).readOnly);
    QVERIFY(listed.at(1).readOnly);
    QVERIFY(listed.at(2).readOnly);
    const QList<FileNotices::Notice> notices = FileNotices::take();
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).subject, QStringLiteral("../../x"));
    QVERIFY(notices.at(0).kind == FileNotices::Kind::UnusableTabName);
    // Told once per run.
    tabs(mainIniPath());
    QVERIFY(FileNotices::take().isEmpty());

    // Whatever a caller passes, the store writes no tab file outside the
    // folder nor one of such a name.
    for (const QString &name : {QString("../../x"), QString("a:b"), QString("sub/x")}) {
        // The name check needs no file to exist. The write and the append behind it then have to
        // refuse on their own, without relying on the caller to have asked first.
        QVERIFY(!isWritableTabFile(tabFilePath(name)));
        QVERIFY(!EntryAt::write(tabFilePath(name), 1, "P|p||"));
        QCOMPARE(appendEntry(tabFilePath(name), splitEntry("P|p||")), 0);
        QVERIFY(!QFileInfo::exists(tabFilePath(name)));
    }
    QVERIFY(isWritableTabFile(tabFilePath("Gut")));
    // Three names with two refused changes each, the write and the append, give 6 notices. Asking
    // isWritableTabFile adds none, and the notice about the name itself was already told.
    QCOMPARE(FileNotices::take().size(), 6);
}

// Several tabs may name the same file in different spellings. Each file is to be pruned by one
// task, as two at once would work on the same file.
void TestIniStore::oneTaskPerPrunedFile()
{
    m_dir->writeTab("A", {"P|p||"});
    m_dir->writeTab("B", {"P|p||"});
    // A link is one more name of A where the system can make one.
    const bool linked = OddEntries::unavailable(OddEntries::Kind::SymbolicLink).isEmpty();
    if (linked)
        QVERIFY(OddEntries::makeSymbolicLink(tabFilePath("A"), m_dir->filePath("Link.ini")));
    {
        QSettings settings(mainIniPath(), QSettings::IniFormat);
        // A is named by its plain path, with "/./" in it and relative to the folder; B twice by
        // the same path. Fehlt has no file, and Draussen leads out of the folder, so neither is a
        // task.
        QList<QPair<QString, QString>> listed{{"A", tabFilePath("A")},
                                              {"A2", m_dir->path() + "/./A.ini"},
                                              {"A3", "A.ini"},
                                              {"B", tabFilePath("B")},
                                              {"B2", tabFilePath("B")},
                                              {"Fehlt", tabFilePath("Fehlt")},
                                              {"Draussen", m_dir->path() + "/../Draussen.ini"}};
        if (linked)
            listed.append({"Link", m_dir->filePath("Link.ini")});
        for (int i = 0; i < listed.size(); ++i) {
            settings.setValue("TabControl/" + entryKey(i + 1), listed.at(i).first);
            settings.setValue("Path/" + listed.at(i).first, listed.at(i).second);
        }
        // A file that no shown tab names is no task.
        settings.setValue("Path/Verwaist", m_dir->touch("Verwaist.ini", "[Tab]\n01=P|p||\n"));
    }
    const QStringList files = prunableTabFiles(mainIniPath());
    // Of up to eight listed tabs two files remain, A and B.
    QCOMPARE(files.size(), 2);
    QStringList canonical;
    for (const QString &file : files)
        canonical << QFileInfo(file).canonicalFilePath();
    // Which of A's spellings the list holds is left open, so the canonical paths are compared, and
    // sorted because the order is open too.
    canonical.sort();
    QCOMPARE(canonical, (QStringList{QFileInfo(tabFilePath("A")).canonicalFilePath(),
                                     QFileInfo(tabFilePath("B")).canonicalFilePath()}));
}

// A row either puts something odd in the place of the tab file or leaves the tab file good and
// does so with its lock file.
void TestIniStore::nonRegularFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lockOnly"); // only the lock file beside the tab file is odd
    QTest::newRow("pipe") << "fifo" << false;
    QTest::newRow("folder") << "dir" << false;
    QTest::newRow("link to a device") << "device" << false;
    QTest::newRow("link to nowhere") << "dangling" << false;
    QTest::newRow("lock file is a pipe") << "fifo" << true;
    QTest::newRow("lock file links to a device") << "device" << true;
}

// Nothing but a regular file is opened: a pipe would block for ever, and
// saving would replace a device node with a file. The tab reads empty, the
// thing is left as it is, and the user hears of it once.
void TestIniStore::nonRegularFilesAreLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(bool, lockOnly);
    const QString tabFile = tabFilePath("T");
    if (lockOnly)
        m_dir->writeTab("T", {"P|" + m_dir->touch("p.exe") + "||"});
    // The lock file lies beside the tab file and has its full name with ".lock" added: T.ini.lock
    // for T.ini.
    const QString odd = lockOnly ? tabFile + ".lock" : tabFile;
    // Neither this file nor its folder exists. A write that followed the link would have to create
    // them, which is checked at the end.
    const QString target = m_dir->filePath("nowhere/x.ini");
    // A device node of the test's own, so that a fault can never replace a
    // device of the system.
    const QString device = m_dir->filePath("nulldevice");
    using OddEntries::Kind;
    // Collects what the row needs from the system, so that it is skipped with a reason where
    // pipes, device nodes or links cannot be made. A folder needs nothing special.
    QList<Kind> needed;
    if (kind == "fifo")
        needed = {Kind::NamedPipe};
    else if (kind == "device")
        needed = {Kind::DeviceNode, Kind::SymbolicLink};
    else if (kind == "dangling")
        needed = {Kind::SymbolicLink};
    for (Kind part : qAsConst(needed)) {
        if (const QString why = OddEntries::unavailable(part); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    if (kind == "fifo")
        QVERIFY(OddEntries::makeNamedPipe(odd));
    else if (kind == "dir")
        QVERIFY(QDir().mkdir(odd));
    else if (kind == "device")
        QVERIFY(OddEntries::makeNullDevice(device) && OddEntries::makeSymbolicLink(device, odd));
    else
        QVERIFY(OddEntries::makeSymbolicLink(target, odd));
    const QFileInfo before(odd);
    const QByteArray contentBefore = lockOnly ? WorkDirFixture::readFile(tabFile) : QByteArray();
    FileNotices::take();

    // Stands before the first access, because opening a pipe with nobody at its other end can
    // block; without a watchdog a fault here would hang the whole run instead of failing.
    HangWatchdog watchdog(10, {odd});
    const QStringList values = entryValues(tabFile);
    QVERIFY(!EntryAt::write(tabFile, 1, "Neu|n||"));
    QVERIFY(!EntryAt::remove(tabFile, 1));
    QVERIFY(!pruneMissingPrograms(tabFile, isMissing));
    // A second read, to show that the thing is not reported again.
    entryValues(tabFile);
    QVERIFY2(!watchdog.fired(), "a pipe was opened");

    // With a good tab file and an odd lock file the entry can still be read; just the changes are
    // refused. With an odd tab file there is nothing to read.
    QCOMPARE(values.size(), lockOnly ? 1 : 0);
    if (lockOnly)
        QCOMPARE(WorkDirFixture::readFile(tabFile), contentBefore);
    const QFileInfo after(odd);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
    QVERIFY(!QFileInfo::exists(target));
    // The node must still be there and still be no regular file: a save that replaced what the
    // link points to would have left one.
    if (kind == "device")
        QVERIFY(QFileInfo(device).exists() && !QFileInfo(device).isFile());

    const QList<FileNotices::Notice> notices = FileNotices::take();
    // Counted by kind, as the order of the notices is not part of what is tested. Both counts name
    // a subject: the odd thing for NotRegular, the tab file for NotSaved.
    int notRegular = 0;
    int notSaved = 0;
    for (const FileNotices::Notice &notice : notices) {
        if (notice.kind == FileNotices::Kind::NotRegular) {
            QCOMPARE(notice.subject, odd);
            ++notRegular;
        } else if (notice.kind == FileNotices::Kind::NotSaved) {
            QCOMPARE(notice.subject, tabFile);
            ++notSaved;
        }
    }
    QCOMPARE(notRegular, 1);
    QCOMPARE(notSaved, 2); // the write and the removal; pruning found nothing to write
}

// Each way a volume refuses a write is run with and without a line that has no "=", since an error
// from parsing must not be mistaken for one from writing.
void TestIniStore::failedWriteLeavesFileAndReaders_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<bool>("malformed"); // a line the INI reader cannot parse
    QTest::newRow("read-only") << "read-only" << false;
    QTest::newRow("read-only, malformed line") << "read-only" << true;
    QTest::newRow("full") << "full" << false;
    QTest::newRow("full, malformed line") << "full" << true;
}

// A write that does not reach the disk is reported, and the next reader in
// this process sees what the file holds, not the change that failed.
void TestIniStore::failedWriteLeavesFileAndReaders()
{
    QFETCH(QString, volume);
    QFETCH(bool, malformed);
    ScratchVolume scratch(m_dir->filePath("vol"), 64 * 1024);
    if (!scratch.isMounted())
        QSKIP(qPrintable("no scratch volume: " + scratch.error()));
    const QString file = scratch.path() + "/T.ini";
    QByteArray text = "[Tab]\n01=A|a||\n02=B|b||\n";
    if (malformed)
        text += "eine Zeile ohne Gleichheitszeichen\n";
    // Written with a plain QFile, so the text, including the malformed line, reaches the volume as
    // it is.
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(scratch.path());
    // The store writes tab files of its working directory alone, so that directory has to be the
    // volume for the first write to succeed.
    IniStore::setWorkingDirectory(scratch.path());
    // Restores both directories on any way out, also when a failing QVERIFY returns early. Being
    // declared after scratch, it runs before scratch is destroyed, so the process has left the
    // volume by then.
    const auto back = qScopeGuard([&] {
        QDir::setCurrent(previous);
        IniStore::setWorkingDirectory(previous);
    });

    // Writing works while there is room and right: a malformed line must not
    // make a good write look failed.
    QVERIFY(EntryAt::write(file, 3, "C|c||"));
    QCOMPARE(namesOf(entryValues(file)), (QStringList{"A", "B", "C"}));
    // Taken after the good write, so it holds three entries: this is what has to be left once the
    // next two writes fail.
    const QByteArray held = WorkDirFixture::readFile(file);
    FileNotices::take();

    QVERIFY(volume == "full" ? scratch.fill() : scratch.makeReadOnly());
    // A name of 4000 characters makes this save need clearly more room than the old file took.
    QVERIFY(!EntryAt::write(file, 4, QString(4000, 'D') + "|d||"));
    QVERIFY(!EntryAt::place(file, 1, 3, "X|x||"));
    QCOMPARE(WorkDirFixture::readFile(file), held);
    // Reads through the store again: entries A, B, C and no D or X, so nothing of a failed change
    // is kept in memory.
    QCOMPARE(namesOf(entryValues(file)), (QStringList{"A", "B", "C"}));
    const QList<FileNotices::Notice> notices = FileNotices::take();
    // One notice for each of the two refused changes, none for reading.
    QCOMPARE(notices.size(), 2);
    QVERIFY(notices.at(0).kind == FileNotices::Kind::NotSaved);
    QCOMPARE(notices.at(0).subject, file);
}

namespace {
// Keeps the order and repetitions of the notices, so comparing with a list checks which were told,
// how often and in what sequence.
QList<FileNotices::Kind> kindsOf(const QList<FileNotices::Notice> &notices)
{
    QList<FileNotices::Kind> kinds;
    for (const FileNotices::Notice &notice : notices)
        kinds << notice.kind;
    return kinds;
}

// The largest resident memory of this process so far, in KiB; 0 where the
// system does not tell.
qint64 peakMemoryKiB()
{
    // This file exists on Linux; elsewhere the open fails and the 0 tells the caller to leave out
    // its memory check.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line reads like "VmHWM:   12345 kB". Dropping the six characters of the label,
        // trimming and taking the part before the first blank leaves 12345.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

// An older launcher wrote a dropped file whose path holds a tab in the
// escaped form; with the file present, the entry must survive the start.
void TestIniStore::tabInAPathSurvivesPruning()
{
    const QString program = m_dir->filePath("tab\ttab.exe");
    QFile made(program);
    if (!made.open(QIODevice::WriteOnly))
        QSKIP("this system allows no tab in a file name");
    made.close();
    // In the file the tab is spelled as a backslash and a "t", in the name as well as in the path.
    // The second entry names a missing program, so that pruning has to rewrite the file.
    const QString file = m_dir->touch("T.ini", "[Tab]\n01=Tab\\ttab|" + m_dir->path().toUtf8()
                                                + "/tab\\ttab.exe||\n02=Weg|" + m_dir->path().toUtf8()
                                                + "/weg.exe||\n");
    const QString expected = joinEntry("Tab\ttab", program, QString(), QString());
    QCOMPARE(entryValues(file).value(1 - 1), expected);
    QVERIFY(pruneMissingPrograms(file, isMissing));
    QCOMPARE(entryValues(file), QStringList{expected});
    // The second prune reads what the first one wrote. If the path had come back changed, its
    // program would now seem missing and the entry would go.
    QVERIFY(!pruneMissingPrograms(file, isMissing));
    QCOMPARE(entryValues(file), QStringList{expected});
}

// A ";" in a line is text, not the start of a comment: neither the name nor
// the services lose what follows it, at start or at a rewrite.
void TestIniStore::semicolonsAreText()
{
    const QByteArray present = m_dir->touch("p.exe").toUtf8();
    const QString file = m_dir->touch("T.ini", "[Tab]\n01=Semi;colon|" + present + "||\n02=Weg|"
                                                + m_dir->path().toUtf8() + "/weg.exe||\n03=Dienste|" + present
                                                + "|svcA;svcB|\n");
    const QStringList kept{joinEntry("Semi;colon", present, "", ""), joinEntry("Dienste", present, "svcA;svcB", "")};
    QVERIFY(pruneMissingPrograms(file, isMissing));
    QCOMPARE(entryValues(file), kept);
    // Moves the second entry to the front, so both lines get new keys and have to be written anew
    // with their semicolons.
    QVERIFY(EntryAt::place(file, 1, 2, kept.at(1)));
    QCOMPARE(entryValues(file), (QStringList{kept.at(1), kept.at(0)}));
    // An older launcher reads them the same.
    QSettings older(file, QSettings::IniFormat);
    QCOMPARE(older.value("Tab/01").toString(), kept.at(1));
}

// One row for each function that changes main.ini and has to leave foreign content alone.
void TestIniStore::unknownLinesSurviveEveryWriter_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("add a tab") << "add";
    QTest::newRow("rename a tab") << "rename";
    QTest::newRow("remove a tab") << "remove";
    QTest::newRow("tab order") << "order";
    QTest::newRow("window size") << "size";
}

// main.ini may hold what a later launcher or the user put there: groups,
// keys and comments the launcher does not know stay as they are.
void TestIniStore::unknownLinesSurviveEveryWriter()
{
    QFETCH(QString, operation);
    // Foreign content of several sorts: a comment before the first group, one inside a group, a
    // quoted value with a comma, a path whose \t and \n look like escapes, and a line without "=".
    const QByteArray kept = "; Zerivurad: Tabs\n"
                            "[Einstellungen]\n"
                            "# eigene Notiz\n"
                            "Farbe=\"blau, dunkel\"\n"
                            "Pfad=C:\\temp\\neu\n"
                            "Zeile ohne Gleichheitszeichen\n";
    // More foreign lines lie inside the groups the launcher does rewrite: a comment between two
    // tabs, and a Path key that belongs to no tab.
    m_dir->touch("main.ini", kept + "\n[TabControl]\n01=A\n02=B\n; zwischen den Tabs\n03=C\n\n[Path]\nA="
                                 + tabFilePath("A").toUtf8() + "\nB=" + tabFilePath("B").toUtf8() + "\nC="
                                 + tabFilePath("C").toUtf8() + "\nAlt=irgendwo.ini\n");
    if (operation == "add")
        QCOMPARE(addTab(mainIniPath(), "D"), Outcome::Done);
    else if (operation == "rename")
        QCOMPARE(renameTab(mainIniPath(), "B", "Neu", tabFilePath("Neu")), Outcome::Done);
    else if (operation == "remove")
        QCOMPARE(removeTab(mainIniPath(), "B"), Outcome::Done);
    else if (operation == "order")
        QCOMPARE(writeTabOrder(mainIniPath(), {"C", "A", "B"}), Outcome::Done);
    else
        QVERIFY(writeWindowSize(mainIniPath(), QSize(900, 500)));

    const QByteArray written = WorkDirFixture::readFile(mainIniPath());
    // The first part has to be there byte for byte and still at the very start, so neither new
    // groups nor renumbered keys may be put before it.
    QVERIFY2(written.startsWith(kept), written.constData());
    QVERIFY(written.contains("; zwischen den Tabs\n"));
    QVERIFY(written.contains("\nAlt=irgendwo.ini\n"));
    const IniFile ini(mainIniPath(), IniFile::Access::Read);
    // The kept lines must also still read as meant: the quotes are gone from the value, and the
    // backslashes are backslashes.
    QCOMPARE(ini.text("Einstellungen/Farbe"), QStringLiteral("blau, dunkel"));
    QCOMPARE(ini.text("Einstellungen/Pfad"), QStringLiteral("C:\\temp\\neu"));
}

// A file saved by a Windows editor keeps its CR LF line ends and its
// byte-order mark, and what was typed in UTF-8 stays UTF-8.
void TestIniStore::fileKeepsItsLineEndsAndMark()
{
    const QString file = m_dir->touch("T.ini", "\xEF\xBB\xBF[Tab]\r\n01=B\xC3\xBCro|p||\r\n02=Zwei|z||\r\n");
    QCOMPARE(entryValues(file), (QStringList{QString::fromUtf8("B\xC3\xBCro|p||"), "Zwei|z||"}));
    // The literal is split because a hex escape takes all hex digits that follow: "\xBCben" would
    // run on into the "be". In "B\xC3\xBCro" the r ends it without help.
    QVERIFY(EntryAt::write(file, 2, QString::fromUtf8("Dr\xC3\xBC" "ben|d||")));
    // The first line has its old bytes, the new one is written in UTF-8 without escapes and ends
    // in CR LF like its neighbours, and the mark still opens the file.
    QCOMPARE(WorkDirFixture::readFile(file),
             QByteArray("\xEF\xBB\xBF[Tab]\r\n01=B\xC3\xBCro|p||\r\n02=Dr\xC3\xBC" "ben|d||\r\n"));
}

void TestIniStore::deviceNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("CON") << "CON" << false;
    QTest::newRow("con") << "con" << false;
    QTest::newRow("NUL") << "NUL" << false;
    QTest::newRow("AUX") << "AUX" << false;
    QTest::newRow("PRN") << "PRN" << false;
    QTest::newRow("COM1") << "COM1" << false;
    QTest::newRow("com9") << "com9" << false;
    QTest::newRow("LPT1") << "LPT1" << false;
    QTest::newRow("LPT0") << "LPT0" << false;
    // Windows counts the superscript digits among the device numbers, so this is a device as well
    // as COM1.
    QTest::newRow("COM superscript one") << QString::fromUtf8("COM\xC2\xB9") << false;
    QTest::newRow("CONIN$") << "CONIN$" << false;
    // What stands before the dot decides: NUL.txt is still the device. A blank at the end, as in
    // the next row, does not help either.
    QTest::newRow("device before a dot") << "NUL.txt" << false;
    QTest::newRow("device before a blank") << "con " << false;
    QTest::newRow("drive-relative") << "a:b" << false;
    QTest::newRow("drive") << "C:" << false;
    QTest::newRow("up and over") << "..\\x" << false;
    QTest::newRow("up") << "../x" << false;
    QTest::newRow("dots") << ".." << false;
    QTest::newRow("main") << "Main" << false;
    // A device has a single digit, so COM10 is an ordinary name. Likewise CONSOLE merely begins
    // like a device, and main.alt does not make the file main.ini.
    QTest::newRow("COM10 is a name") << "COM10" << true;
    QTest::newRow("CONSOLE is a name") << "CONSOLE" << true;
    QTest::newRow("main.alt is a name") << "main.alt" << true;
    QTest::newRow("Konsole") << "Konsole" << true;
}

// On Windows and Linux alike: the files travel between them.
void TestIniStore::deviceNamesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    // The name check and the check of the finished path must agree, or a tab could be offered for
    // editing whose every save is refused.
    QCOMPARE(TabNames::isUsableAsFileName(name), usable);
    QCOMPARE(isWritableTabFile(tabFilePath(name)), usable);
}

// The window shows 30 tabs however many main.ini lists; reading them costs
// one pass over the file, and every writer keeps the rest.
void TestIniStore::tenThousandTabs()
{
    constexpr int Count = 10000;
    QByteArray text = "[TabControl]\n";
    QByteArray paths = "[Path]\n";
    QStringList names;
    for (int i = 1; i <= Count; ++i) {
        const QByteArray name = "Tab" + QByteArray::number(i);
        names << QString::fromLatin1(name);
        // Keys are plain numbers from 1 to 10000 without padding, so the order by value is tested
        // on a large file too.
        text += QByteArray::number(i) + '=' + name + '\n';
        paths += name + '=' + tabFilePath(names.last()).toUtf8() + '\n';
    }
    m_dir->touch("main.ini", text + paths);
    // Forty tabs get a file although 30 are shown. Were hidden tabs pruned as well, the list of
    // files checked below would have 40 entries instead of 30.
    for (int i = 1; i <= 40; ++i)
        m_dir->writeTab(names.at(i - 1), {"P|p||"});
    FileNotices::take();

    const QList<Tab> listed = shownTabs(mainIniPath());
    QCOMPARE(listed.size(), MaxTabs);
    QCOMPARE(listed.last().name, QStringLiteral("Tab30"));
    QCOMPARE(listed.last().file, tabFilePath("Tab30"));
    const QList<FileNotices::Notice> notices = FileNotices::take();
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.at(0).kind == FileNotices::Kind::TooManyTabs);
    // The notice gives the number of tabs in the file, not the number shown.
    QCOMPARE(notices.at(0).count, Count);
    QVERIFY(FileNotices::message(notices.at(0)).contains("10000 Tabs"));
    QCOMPARE(prunableTabFiles(mainIniPath()).size(), MaxTabs);

    // A rename of a shown tab keeps every hidden one, in its order.
    QCOMPARE(renameTab(mainIniPath(), "Tab2", "Zwei", tabFilePath("Zwei")), Outcome::Done);
    // Index 1 is the second tab, Tab2; the other 9999 names must come back unchanged and in their
    // order.
    names[1] = "Zwei";
    QCOMPARE(tabNames(mainIniPath()), names);
    QCOMPARE(tabFiles(mainIniPath()).size(), Count);
    QVERIFY(FileNotices::take().isEmpty()); // told once
}

// A tab shows its first 50 entries; an edit keeps the other 30.
void TestIniStore::eightyEntries()
{
    // 3 x 26 + 2 = 80 entries. The letters repeat, so "C|p||" stands at positions 3, 29 and 55,
    // and an edit that went by value instead of position could hit the wrong one.
    const QString file = m_dir->writeTab("T", letters(26) + letters(26) + letters(26) + letters(2));
    const QStringList all = entryValues(file);
    QCOMPARE(all.size(), 80);
    FileNotices::take();
    // entryValues reads all 80, shownEntries stops at the first 50 and is the one that tells the
    // user.
    QCOMPARE(shownEntries(file), entriesOf(all.mid(0, MaxEntriesPerTab)));
    const QList<FileNotices::Notice> notices = FileNotices::take();
    QCOMPARE(kindsOf(notices), QList<FileNotices::Kind>{FileNotices::Kind::TooManyEntries});
    QCOMPARE(notices.at(0).count, 80);
    QVERIFY(FileNotices::message(notices.at(0)).contains("die ersten 50"));

    QVERIFY(EntryAt::write(file, 3, "Neu|n||"));
    QStringList expected = all;
    expected[2] = "Neu|n||";
    QCOMPARE(entryValues(file), expected);
    // Removing the first entry moves all the others up by one, including the 30 that are not
    // shown.
    QVERIFY(EntryAt::remove(file, 1));
    expected.removeFirst();
    QCOMPARE(entryValues(file), expected);
}

// A file far over the limit is refused before a byte of it is read: at once
// and without memory for it. It is never replaced.
void TestIniStore::hugeFileIsNotRead()
{
    constexpr qint64 Size = 200 * 1024 * 1024;
    const QString file = m_dir->touch("T.ini", "[Tab]\n01=A|a||\n");
    QVERIFY(QFile::resize(file, Size)); // sparse: no disk space for it
    m_dir->writeMainIni({"T"});
    FileNotices::take();
    // The peak can only grow, so the difference at the end shows whether any call in between took
    // memory for the file.
    const qint64 peakBefore = peakMemoryKiB();

    QCOMPARE(entryValues(file), QStringList());
    const QList<Tab> listed = tabs(mainIniPath());
    QCOMPARE(listed.size(), 1);
    QVERIFY(listed.at(0).readOnly);
    QVERIFY(listed.at(0).reason == Tab::Reason::TooLarge);
    QVERIFY(prunableTabFiles(mainIniPath()).isEmpty());
    QVERIFY(!EntryAt::write(file, 1, "B|b||"));
    // Even when every program is said to be missing, the prune changes nothing, because the file
    // gives it no entries.
    QVERIFY(!pruneMissingPrograms(file, [](const QString &) { return true; }));

    QCOMPARE(QFileInfo(file).size(), Size);
    // One notice that the file is too large, however many calls met it, and one for the refused
    // write. The prune stays silent.
    QCOMPARE(kindsOf(FileNotices::take()),
             (QList<FileNotices::Kind>{FileNotices::Kind::TooLarge, FileNotices::Kind::NotSaved}));
    // 20 MiB leaves room for the test's own needs and is far below the 200 MiB the file would
    // take.
    if (peakBefore > 0)
        QVERIFY2(peakMemoryKiB() - peakBefore < 20 * 1024, "the file was read into memory");

    // main.ini itself: the default tabs stand in, and nothing is written.
    QVERIFY(QFile::resize(mainIniPath(), Size));
    // The window needs something to show, so shownTabs falls back to the default tabs.
    // ensureMainIni must not take that for a missing main.ini and write them over the file.
    QCOMPARE(shownTabs(mainIniPath()).size(), defaultTabNames().size());
    QVERIFY(!writeWindowSize(mainIniPath(), QSize(800, 600)));
    QVERIFY(!ensureMainIni(mainIniPath()));
    QCOMPARE(QFileInfo(mainIniPath()).size(), Size);
}

// A change that would take a file over the limit is refused, so the file
// stays one the launcher reads.
void TestIniStore::writeThatWouldPassTheLimit()
{
    const QString file = m_dir->writeTab("T", {"A|a||"});
    const QByteArray before = WorkDirFixture::readFile(file);
    FileNotices::take();
    // This name alone is as long as the limit, so with the rest of the file the result is
    // certainly over it.
    QVERIFY(!EntryAt::write(file, 2, QString(IniFile::MaxBytes, 'x')));
    QCOMPARE(WorkDirFixture::readFile(file), before);
    QCOMPARE(kindsOf(FileNotices::take()), QList<FileNotices::Kind>{FileNotices::Kind::TooLargeToSave});
}

// While another launcher saves, a change waits briefly and is then refused
// with its notice; start-up does not wait at all and leaves the file alone.
void TestIniStore::lockHeldByAnotherLauncher()
{
    m_dir->writeMainIni({"A", "B"});
    // The program is missing, so pruning would have something to write; that it writes nothing is
    // then due to the lock.
    const QString tabFile = m_dir->writeTab("A", {"Weg|" + m_dir->filePath("weg.exe") + "||"});
    const QByteArray mainBefore = WorkDirFixture::readFile(mainIniPath());
    const QByteArray tabBefore = WorkDirFixture::readFile(tabFile);
    OtherLauncher onMain(mainIniPath());
    OtherLauncher onTab(tabFile);
    QVERIFY(onMain.isLocked() && onTab.isLocked());
    FileNotices::take();

    QVERIFY(!writeWindowSize(mainIniPath(), QSize(900, 500)));
    QCOMPARE(addTab(mainIniPath(), "C"), Outcome::NotSaved);
    QVERIFY(!appendEntry(tabFile, splitEntry("Neu|n||")));
    QList<FileNotices::Notice> notices = FileNotices::take();
    // Three refused changes give three notices of the same kind. The vector is a short way to a
    // list of equal elements.
    QCOMPARE(kindsOf(notices), QVector<FileNotices::Kind>(3, FileNotices::Kind::Busy).toList());
    QCOMPARE(notices.at(0).subject, mainIniPath());
    // In the order of the calls, the first two notices name main.ini and the third the tab file.
    QCOMPARE(notices.at(2).subject, tabFile);
    QVERIFY(FileNotices::message(notices.at(0)).contains("von einem anderen Zerivurad gespeichert"));

    // Start-up: pruning and the first main.ini leave a locked file alone, silently.
    QVERIFY(!pruneMissingPrograms(tabFile, isMissing));
    // With main.ini gone but its lock still held, a first start would want to write the default
    // tabs; it has to leave that to the launcher holding the lock.
    QFile::remove(mainIniPath());
    QVERIFY(!ensureMainIni(mainIniPath()));
    QVERIFY(!QFile::exists(mainIniPath()));
    QVERIFY(FileNotices::take().isEmpty());
    QCOMPARE(WorkDirFixture::readFile(tabFile), tabBefore);

    // Once it has let go, the same changes go through.
    onTab.end();
    onMain.end();
    // Shows that the refusals came from the locks: nothing else has changed since.
    QVERIFY(pruneMissingPrograms(tabFile, isMissing));
    QVERIFY(ensureMainIni(mainIniPath()));
    // The main.ini from before listed A and B; the new one has the default tabs.
    QVERIFY(mainBefore != WorkDirFixture::readFile(mainIniPath()));
}

// A change waits for a lock that is let go within the wait, and then reads
// the file under it: what the other launcher wrote stays.
void TestIniStore::lockReleasedWithinTheWait()
{
    const QString tabFile = m_dir->writeTab("T", {"A|a||"});
    OtherLauncher other(tabFile, 300, "02=B|b||");
    QVERIFY(other.isLocked());
    other.release();
    // Position 3 proves that the file was read after the lock was obtained. Read before it, the
    // tab would have had one entry, and C would have gone to position 2 in place of B.
    QCOMPARE(appendEntry(tabFile, splitEntry("C|c||")), 3);
    QCOMPARE(entryValues(tabFile), (QStringList{"A|a||", "B|b||", "C|c||"}));
}

void TestIniStore::appendEntries_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("added");

    QStringList fortyEight;
    for (int i = 1; i <= 48; ++i)
        fortyEight << QStringLiteral("P%1|p%1||").arg(i);
    const QStringList three{"X|x||", "Y|y||", "Z|z||"};
    QTest::newRow("after the last, in order") << true << QStringList{"A|a||"} << QStringList{"C|c||", "B|b||"}
                                              << QStringList{"C|c||", "B|b||"};
    QTest::newRow("a tab without a file yet") << false << QStringList() << three << three;
    // 48 entries leave room for two, so X and Y are added and Z is left out; the result names
    // those added, not those asked for.
    QTest::newRow("up to the limit") << true << fortyEight << three << QStringList(three.mid(0, 2));
    QTest::newRow("a full tab takes none") << true << QStringList(fortyEight + three.mid(0, 2)) << QStringList{"Q|q||"}
                                           << QStringList();
    // A is in the tab already, and B comes twice in the same call: one B is added.
    QTest::newRow("what is there is not added twice")
        << true << QStringList{"A|a||"} << QStringList{"A|a||", "B|b||", "B|b||"} << QStringList{"B|b||"};
}

void TestIniStore::appendEntries()
{
    QFETCH(bool, fileThere);
    QFETCH(QStringList, before);
    QFETCH(QStringList, values);
    QFETCH(QStringList, added);

    const QString tabFile = fileThere ? m_dir->writeTab("T", before) : tabFilePath("T");
    const QByteArray bytes = WorkDirFixture::readFile(tabFile);

    // Qualified, because inside the class the test's own slot of this name hides the store's
    // function.
    QCOMPARE(IniStore::appendEntries(tabFile, entriesOf(values)), entriesOf(added));
    QCOMPARE(entryValues(tabFile), before + added);
    // With nothing to add the file must not be rewritten at all.
    if (added.isEmpty())
        QCOMPARE(WorkDirFixture::readFile(tabFile), bytes);
}

// What another launcher added while this one waited for the lock is there
// once.
void TestIniStore::appendEntriesAfterAnotherLaunchersAdd()
{
    const QString tabFile = m_dir->writeTab("T", {"A|a||"});
    OtherLauncher other(tabFile, 300, "02=B|b||");
    QVERIFY(other.isLocked());
    other.release();
    // B was not there when the call began, but it is once the lock is free. The comparison with
    // existing entries therefore has to use the file as read under the lock.
    QCOMPARE(IniStore::appendEntries(tabFile, entriesOf({"B|b||", "C|c||"})), entriesOf({"C|c||"}));
    QCOMPARE(entryValues(tabFile), (QStringList{"A|a||", "B|b||", "C|c||"}));
    // A file that cannot be written takes nothing.
    QCOMPARE(IniStore::appendEntries(m_dir->filePath("../elsewhere.ini"), entriesOf({"D|d||"})), QList<Entry>());
    QCOMPARE(kindsOf(FileNotices::take()), QList<FileNotices::Kind>{FileNotices::Kind::NotSaved});
}

// Undoes an append by value, not by position, since another launcher may have changed the tab in
// between. Values that are no longer there are passed over and missing from the result.
void TestIniStore::removeAppendedEntries_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("all of them") << QStringList{"A|a||", "B|b||", "C|c||"} << QStringList{"B|b||", "C|c||"}
                                 << QStringList{"B|b||", "C|c||"} << QStringList{"A|a||"};
    // Appended entries stand at the end, so of two alike the later one goes: B, A, B becomes B, A.
    QTest::newRow("the last of two alike") << QStringList{"B|b||", "A|a||", "B|b||"} << QStringList{"B|b||"}
                                           << QStringList{"B|b||"} << QStringList{"B|b||", "A|a||"};
    QTest::newRow("one gone meanwhile") << QStringList{"A|a||", "C|c||"} << QStringList{"B|b||", "C|c||"}
                                        << QStringList{"C|c||"} << QStringList{"A|a||"};
    QTest::newRow("none there") << QStringList{"A|a||"} << QStringList{"B|b||"} << QStringList()
                                << QStringList{"A|a||"};
}

void TestIniStore::removeAppendedEntries()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, values);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, after);

    const QString tabFile = m_dir->writeTab("T", before);
    const QByteArray bytes = WorkDirFixture::readFile(tabFile);
    QCOMPARE(IniStore::removeAppendedEntries(tabFile, entriesOf(values)), entriesOf(removed));
    QCOMPARE(entryValues(tabFile), after);
    // If none of the entries is found, the file keeps its bytes.
    if (removed.isEmpty())
        QCOMPARE(WorkDirFixture::readFile(tabFile), bytes);
}

// The lock a crashed launcher left behind is taken over, also at start-up.
void TestIniStore::lockOfACrashedLauncher()
{
    const QString kept = "A|" + m_dir->touch("a.exe") + "||";
    const QString tabFile = m_dir->writeTab("T", {kept, "Weg|" + m_dir->filePath("weg.exe") + "||"});
    OtherLauncher other(tabFile);
    QVERIFY(other.isLocked());
    other.crash();
    // Makes sure the crash really left a lock file; without one the prune below would prove
    // nothing.
    QVERIFY(QFile::exists(tabFile + ".lock"));
    QVERIFY(pruneMissingPrograms(tabFile, isMissing));
    QCOMPARE(entryValues(tabFile), QStringList{kept});
    // The lock taken over is cleared away after the save like one of the launcher's own.
    QVERIFY(!QFile::exists(tabFile + ".lock"));
}

// Windows replaces no file another program has open: a save tries again
// while a reader briefly holds the old file.
void TestIniStore::saveWhileAReaderHoldsTheFile()
{
    const QString tabFile = m_dir->writeTab("T", {"A|a||"});
    QFile reader(tabFile);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // The reader closes 200 ms later on another thread, while this one is inside the save. The
    // file object is left to that thread until join().
    std::thread closing([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader.close();
    });
    // The result is kept and checked after join(): a failing QCOMPARE returns at once, and
    // destroying a std::thread that is not joined ends the whole process.
    const int position = appendEntry(tabFile, splitEntry("B|b||"));
    closing.join();
    QCOMPARE(position, 2);
    QCOMPARE(entryValues(tabFile), (QStringList{"A|a||", "B|b||"}));
}

// The folder is taken once; a file dialog that changes the current folder
// does not move the files.
void TestIniStore::workingDirectoryHeldFromTheStart()
{
    const QString held = workingDirectory();
    QVERIFY(QDir().mkpath(m_dir->filePath("anderswo")));
    QVERIFY(QDir::setCurrent(m_dir->filePath("anderswo")));
    // The current directory has moved to the subfolder, yet both the folder and the path of
    // main.ini still come from the directory set at the start.
    QCOMPARE(workingDirectory(), held);
    QCOMPARE(mainIniPath(), held + "/main.ini");
    QVERIFY(QDir::setCurrent(held));
}

// The working directory deleted while the launcher runs: every save is
// refused with a notice naming it, and nothing makes it again.
void TestIniStore::vanishedFolderIsNotMadeAgain()
{
    const QString folder = m_dir->filePath("arbeit");
    QVERIFY(QDir().mkpath(folder));
    setWorkingDirectory(folder);
    // Puts the store back on the test's folder on any way out, since the one set here is about to
    // be deleted.
    const auto back = qScopeGuard([this] { setWorkingDirectory(m_dir->path()); });
    m_dir->writeMainIni({"A"});
    const QString tabFile = m_dir->writeTab("A", {"P|p||"});
    // Confirms that the fixture wrote into the new folder; otherwise its removal would not touch
    // the files under test.
    QVERIFY(QFileInfo(tabFile).absolutePath() == folder);
    QVERIFY(QDir(folder).removeRecursively());
    FileNotices::take();

    QCOMPARE(addTab(mainIniPath(), "B"), Outcome::NotSaved);
    QVERIFY(!appendEntry(tabFile, splitEntry("Q|q||")));
    QVERIFY(!writeWindowSize(mainIniPath(), QSize(900, 500)));
    QVERIFY(!ensureMainIni(mainIniPath()));
    QVERIFY(!QFileInfo::exists(folder));
    const QList<FileNotices::Notice> notices = FileNotices::take();
    // Four refused calls, four notices of the same kind. Even ensureMainIni tells of it here,
    // though it stays silent when main.ini is just locked.
    QCOMPARE(kindsOf(notices), QVector<FileNotices::Kind>(4, FileNotices::Kind::FolderGone).toList());
    // The notice names the folder, not the file that was to be saved, as the folder is what the
    // user has to bring back.
    QCOMPARE(notices.at(0).subject, folder);
    QVERIFY(FileNotices::message(notices.at(0)).contains(QDir::toNativeSeparators(folder)));
}

// A file the user may not read is told once at start, its tab is read-only,
// and no write replaces it.
void TestIniStore::unreadableFiles()
{
    m_dir->writeMainIni({"A", "B"});
    const QString tabFile = m_dir->writeTab("A", {"P|p||"});
    m_dir->writeTab("B", {"Q|q||"});
    const QByteArray tabBefore = WorkDirFixture::readFile(tabFile);
    const QByteArray mainBefore = WorkDirFixture::readFile(mainIniPath());
    {
        // A trial in its own block: it shows whether this system can take the rights away, and it
        // is over before the files are prepared.
        WithoutReadRights probe;
        if (!probe.unavailable().isEmpty())
            QSKIP(qPrintable(probe.unavailable()));
    }
    QVERIFY(WithoutReadRights::openFolder(m_dir->path()));
    // From here on the tab file is closed to the reduced rights. B stays readable, to show that
    // one bad file does not affect its neighbour.
    QVERIFY(WithoutReadRights::lockOut(tabFile));
    FileNotices::take();
    {
        // The checks run while this object lives; the comparisons of notices and bytes come after
        // its block.
        WithoutReadRights user;
        const QList<Tab> listed = shownTabs(mainIniPath());
        QCOMPARE(listed.size(), 2);
        QVERIFY(listed.at(0).readOnly);
        QVERIFY(listed.at(0).reason == Tab::Reason::Unreadable);
        QVERIFY(!listed.at(1).readOnly);
        QCOMPARE(prunableTabFiles(mainIniPath()), QStringList{tabFilePath("B")});
        QVERIFY(!EntryAt::write(tabFile, 1, "X|x||"));
        // All programs are declared missing, so the refusal comes from the unreadable file and not
        // from a lack of work.
        QVERIFY(!pruneMissingPrograms(tabFile, [](const QString &) { return true; }));
        QCOMPARE(entryValues(tabFile), QStringList());
    }
    QList<FileNotices::Notice> notices = FileNotices::take();
    // Unreadable is told once although several calls met the file, and the one refused write adds
    // NotSaved. The prune adds nothing.
    QCOMPARE(kindsOf(notices),
             (QList<FileNotices::Kind>{FileNotices::Kind::Unreadable, FileNotices::Kind::NotSaved}));
    QCOMPARE(notices.at(0).subject, tabFile);
    QVERIFY(FileNotices::message(notices.at(0)).contains("kann nicht gelesen werden"));

    // main.ini itself: the default tabs stand in, told, and nothing replaces it.
    QVERIFY(WithoutReadRights::lockOut(mainIniPath()));
    {
        WithoutReadRights user;
        QCOMPARE(shownTabs(mainIniPath()).size(), defaultTabNames().size());
        QVERIFY(!writeWindowSize(mainIniPath(), QSize(900, 500)));
        QVERIFY(!ensureMainIni(mainIniPath()));
    }
    notices = FileNotices::take();
    // Just the first notice is fixed: the reason comes before whatever the refused saves add.
    QCOMPARE(kindsOf(notices).first(), FileNotices::Kind::Unreadable);
    QCOMPARE(notices.first().subject, mainIniPath());
    // The rights have to be back before the bytes can be read and compared with those from the
    // start.
    QVERIFY(QFile::setPermissions(tabFile, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(mainIniPath(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(WorkDirFixture::readFile(tabFile), tabBefore);
    QCOMPARE(WorkDirFixture::readFile(mainIniPath()), mainBefore);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIniStore)
#include "tst_inistore.moc"
