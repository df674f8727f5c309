/*
 * Tests the functions that read and write the launcher's ini files, without any window. Most tests
 * write a tab file into the working directory, call one or two IniStore functions and read the
 * result back, partly through IniStore and partly through QSettings, so that the raw keys are
 * checked as well. The rule behind many of them is that entries lie under two-digit keys in the
 * group "Tab", numbered from "01" without gaps. Removing and pruning have to restore that
 * numbering.
 */
#include "inistore.h"
#include "launchertestcase.h"

#include <QFileInfo>
#include <QSettings>
#include <QtTest>

#include <memory>

using namespace IniStore;

class TestIniStore : public LauncherTestCase
{
    Q_OBJECT

public:
    // Files only: nothing here shows a box.
    TestIniStore() : LauncherTestCase(Modals::NotAnswered) {}

private slots:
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

private:
    QStringList letters(int count) const;
};

// letters(3) gives "A|p||", "B|p||" and "C|p||". The values differ, so a lost or swapped entry
// shows in a comparison; the path "p" need not exist, as these lists are never pruned.
QStringList TestIniStore::letters(int count) const
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString(QChar('A' + i)) + QStringLiteral("|p||");
    return values;
}

// Positions below 10 get a leading zero, which makes sorting by text the same as sorting by
// number.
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

// The result has four fields whatever the input: missing ones come back empty and a fifth is
// dropped. "A?B" stays one field, because splitting at "?" is not done at this level.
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

void TestIniStore::splitEntryFields()
{
    QFETCH(QString, value);
    QFETCH(QStringList, fields);
    const Entry e = splitEntry(value);
    QCOMPARE((QStringList{e.name, e.path, e.services, e.companions}), fields);
    // Only a value with exactly three bars can survive the round trip: a shorter one would gain
    // bars when joined, and a longer one has already lost its fifth field.
    if (value.count('|') == 3)
        QCOMPARE(joinEntry(e), value);
}

// Each value is its own position as text, so the expected list is simply "1" to "11".
void TestIniStore::keysEnumerateInPositionOrder()
{
    const QString file = m_dir->filePath("T.ini");
    // Written out of order on purpose: readers rely on the sorted key order.
    for (int p : {10, 3, 1, 9, 2, 11, 4, 5, 6, 7, 8})
        writeEntry(file, p, QString::number(p));
    QStringList expected;
    for (int p = 1; p <= 11; ++p)
        expected << QString::number(p);
    QCOMPARE(entryValues(file), expected);
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    // Indexes 8 and 9 are the ninth and tenth key, where the order would break without the leading
    // zero: as text, "10" sorts before "9".
    QCOMPARE(settings.childKeys().mid(8, 2), (QStringList{"09", "10"}));
}

void TestIniStore::defaultTabs()
{
    writeDefaultTabs(mainIniPath());
    QSettings settings(mainIniPath(), QSettings::IniFormat);
    // "TabControl" holds the names by position, "Path" the file of each tab by its name.
    QCOMPARE(settings.childGroups(), (QStringList{"Path", "TabControl"}));
    const QStringList names{"Internet", "Tools", "Brenner", "AudioVisuell", "Spiele", "Programmierung",
                            "3D-Tools", "Sicherheit", "Office", "Grafik", "Treiber", "Programme"};
    settings.beginGroup("TabControl");
    QCOMPARE(settings.childKeys().size(), 12);
    // The index counts from 0 and the keys from 1, so "Internet" at index 0 is expected under
    // "01".
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(settings.value(entryKey(i + 1)).toString(), names.at(i));
    settings.endGroup();
    settings.beginGroup("Path");
    QCOMPARE(settings.childKeys().size(), 12);
    for (const QString &name : names)
        QCOMPARE(settings.value(name).toString(), m_dir->path() + "/" + name + ".ini");
    QCOMPARE(tabNames(mainIniPath()), names);
    // Only main.ini is written; the tab files it points to must not be created along with it.
    for (const QString &name : names)
        QVERIFY(!QFile::exists(tabFilePath(name)));
}

// The rows cover the middle, both ends, a tab left empty, and the step between one-digit and
// two-digit keys.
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

void TestIniStore::removeAndRenumber()
{
    QFETCH(int, count);
    QFETCH(int, position);
    const QStringList values = letters(count);
    const QString file = m_dir->writeTab("T", values);
    // Removing and closing the gap are two calls. For "10 of 11", the first drops key "10" and the
    // second moves "11" down to it.
    removeEntry(file, position);
    renumberEntries(file);
    QStringList expected = values;
    expected.removeAt(position - 1);
    QCOMPARE(entryValues(file), expected);
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    QStringList keys;
    // Exactly these keys may remain; a leftover last key would show as one too many. With "only
    // entry" the list is empty.
    for (int p = 1; p <= expected.size(); ++p)
        keys << entryKey(p);
    QCOMPARE(settings.childKeys(), keys);
}

void TestIniStore::removingMissingKeyIsHarmless()
{
    const QString file = m_dir->writeTab("T", letters(3));
    // Position 7 does not exist among three entries, so neither call may change the values.
    removeEntry(file, 7);
    renumberEntries(file);
    QCOMPARE(entryValues(file), letters(3));
}

// Programs 2 and 4 get a path but no file, so P1, P3 and P5 remain and move up to "01", "02" and
// "03". The return value true reports that something was removed.
void TestIniStore::pruneRemovesMissingAndCloses()
{
    QStringList values;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("prog%1.exe").arg(i);
        const QString path = (i == 2 || i == 4) ? m_dir->filePath(name) : m_dir->touch(name);
        values << QStringLiteral("P%1|%2||").arg(i).arg(path);
    }
    const QString file = m_dir->writeTab("T", values);
    QVERIFY(pruneMissingPrograms(file));
    QCOMPARE(entryValues(file), (QStringList{values[0], values[2], values[4]}));
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    QCOMPARE(settings.childKeys(), (QStringList{"01", "02", "03"}));
}

void TestIniStore::pruneLeavesIntactFileUntouched()
{
    const QString a = m_dir->touch("a.exe");
    const QString b = m_dir->touch("sub dir/b.exe");
    // The second entry fills all four fields and has a space in its path, so a value that is split
    // or rewritten wrongly would show.
    const QString file = m_dir->writeTab("T", {"A|" + a + "||", "B|" + b + "|S|" + a});
    const QByteArray before = WorkDirFixture::readFile(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    QTest::qWait(20); // a rewrite would show in the modification time
    // False means that nothing had to be removed, and then the file must not be written at all,
    // not even with equal content.
    QVERIFY(!pruneMissingPrograms(file));
    QCOMPARE(WorkDirFixture::readFile(file), before);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
}

// A tab may be listed without having a file yet, as after writeDefaultTabs(); pruning it reports
// no change and leaves no empty file behind.
void TestIniStore::pruneMissingFileCreatesNothing()
{
    const QString file = m_dir->filePath("Nothing.ini");
    QVERIFY(!pruneMissingPrograms(file));
    QVERIFY(!QFile::exists(file));
}

// Runs with a QCoreApplication only, so a test added here cannot create widgets.
QTEST_GUILESS_MAIN(TestIniStore)
#include "tst_inistore.moc"
