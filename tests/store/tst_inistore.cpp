#include "inistore.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace IniStore;

class TestIniStore : public WorkDirTestCase
{
    Q_OBJECT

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

private:
    QStringList letters(int count) const;
    static QStringList groupKeys(const QString &file, const QString &group);
};

QStringList TestIniStore::letters(int count) const
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString(QChar('A' + i)) + QStringLiteral("|p||");
    return values;
}

QStringList TestIniStore::groupKeys(const QString &file, const QString &group)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.childKeys();
}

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
    if (value.count('|') == 3)
        QCOMPARE(joinEntry(e), value);
}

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
    QCOMPARE(settings.childKeys().mid(8, 2), (QStringList{"09", "10"}));
}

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
    settings.endGroup();
    settings.beginGroup("Path");
    QCOMPARE(settings.childKeys().size(), 12);
    for (const QString &name : names)
        QCOMPARE(settings.value(name).toString(), m_dir->path() + "/" + name + ".ini");
    QCOMPARE(tabNames(mainIniPath()), names);
    for (const QString &name : names)
        QVERIFY(!QFile::exists(tabFilePath(name)));
}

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
    removeEntry(file, position);
    renumberEntries(file);
    QStringList expected = values;
    expected.removeAt(position - 1);
    QCOMPARE(entryValues(file), expected);
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup("Tab");
    QStringList keys;
    for (int p = 1; p <= expected.size(); ++p)
        keys << entryKey(p);
    QCOMPARE(settings.childKeys(), keys);
}

void TestIniStore::removingMissingKeyIsHarmless()
{
    const QString file = m_dir->writeTab("T", letters(3));
    removeEntry(file, 7);
    renumberEntries(file);
    QCOMPARE(entryValues(file), letters(3));
}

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
    const QString file = m_dir->writeTab("T", {"A|" + a + "||", "B|" + b + "|S|" + a});
    const QByteArray before = WorkDirFixture::readFile(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    QTest::qWait(20); // a rewrite would show in the modification time
    QVERIFY(!pruneMissingPrograms(file));
    QCOMPARE(WorkDirFixture::readFile(file), before);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
}

void TestIniStore::pruneMissingFileCreatesNothing()
{
    const QString file = m_dir->filePath("Nothing.ini");
    QVERIFY(!pruneMissingPrograms(file));
    QVERIFY(!QFile::exists(file));
}

void TestIniStore::placeEntryShiftsKeys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<int>("fromPosition");
    QTest::addColumn<QString>("after"); // letters, X for the placed entry
    QTest::newRow("new at 2 of 3") << 3 << 2 << 4 << "AXBC";
    QTest::newRow("2 to 4 of 5") << 5 << 4 << 2 << "ACDXE";
    QTest::newRow("2 to 1 of 5") << 5 << 1 << 2 << "XACDE";
    QTest::newRow("stays at 3") << 5 << 3 << 3 << "ABXDE";
    QTest::newRow("new at 9 of 9, 09 moves to 10") << 9 << 9 << 10 << "ABCDEFGHXI";
}

void TestIniStore::placeEntryShiftsKeys()
{
    QFETCH(int, count);
    QFETCH(int, newPosition);
    QFETCH(int, fromPosition);
    QFETCH(QString, after);
    const QString placed = QStringLiteral("X|C:/x.exe|s1?s2|C:/c.exe");
    const QString file = m_dir->writeTab("T", letters(count));
    placeEntry(file, newPosition, fromPosition, placed);

    QStringList expected;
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
    {
        QSettings settings(mainIniPath(), QSettings::IniFormat);
        settings.setValue("TabControl/03", "Dritter");
        settings.setValue("TabControl/01", "Erster");
        settings.setValue("TabControl/02", "OhnePfad");
        settings.setValue("Path/Erster", tabFilePath("Erster"));
        settings.setValue("Path/Dritter", "D:/anderswo/Dritter.ini");
        settings.setValue("Path/Verwaist", tabFilePath("Verwaist")); // in no TabControl value
    }
    const QList<Tab> listed = tabs(mainIniPath());
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed.at(0).name, QStringLiteral("Erster"));
    QCOMPARE(listed.at(0).file, tabFilePath("Erster"));
    QCOMPARE(listed.at(1).name, QStringLiteral("OhnePfad"));
    QCOMPARE(listed.at(1).file, QString());
    QCOMPARE(listed.at(2).name, QStringLiteral("Dritter"));
    QCOMPARE(listed.at(2).file, QStringLiteral("D:/anderswo/Dritter.ini"));
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"Erster", "OhnePfad", "Dritter"}));
    // Every Path value, in key order, whether a tab lists it or not.
    QCOMPARE(tabFiles(mainIniPath()),
             (QStringList{"D:/anderswo/Dritter.ini", tabFilePath("Erster"), tabFilePath("Verwaist")}));
    QVERIFY(tabs(m_dir->filePath("fehlt.ini")).isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath("fehlt.ini")));
}

void TestIniStore::ensureMainIniWritesOnlyOnFirstStart()
{
    QVERIFY(ensureMainIni(mainIniPath()));
    QCOMPARE(tabNames(mainIniPath()), defaultTabNames());
    m_dir->writeMainIni({"Eigener"});
    const QByteArray before = WorkDirFixture::readFile(mainIniPath());
    QVERIFY(!ensureMainIni(mainIniPath()));
    QCOMPARE(WorkDirFixture::readFile(mainIniPath()), before);
}

void TestIniStore::resetLeavesOnlyTheDefaultTabs()
{
    m_dir->writeMainIni({"Meine", "Tools"});
    writeWindowSize(mainIniPath(), QSize(1000, 600));
    QSettings(mainIniPath(), QSettings::IniFormat).setValue("Fremd/key", "value");

    resetMainIni(mainIniPath());

    QSettings settings(mainIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), (QStringList{"Path", "TabControl"}));
    QCOMPARE(settings.allKeys().size(), 24);
    QCOMPARE(tabNames(mainIniPath()), defaultTabNames());
    for (const Tab &tab : tabs(mainIniPath()))
        QCOMPARE(tab.file, tabFilePath(tab.name));
}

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
    twelveWithoutTenth.removeAt(9);

    QTest::newRow("add after the last") << four << "add" << 5 << "E" << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("add to none") << QStringList() << "add" << 1 << "A" << QStringList{"A"};
    QTest::newRow("rename the second") << four << "rename" << 2 << "X" << QStringList{"A", "X", "C", "D"};
    QTest::newRow("rename a tab without a name") << QStringList{"A", "", "C"} << "rename" << 2 << "X"
                                                 << QStringList{"A", "X", "C"};
    QTest::newRow("remove the second") << four << "remove" << 2 << "" << QStringList{"A", "C", "D"};
    QTest::newRow("remove the first") << four << "remove" << 1 << "" << QStringList{"B", "C", "D"};
    QTest::newRow("remove the last") << four << "remove" << 4 << "" << QStringList{"A", "B", "C"};
    QTest::newRow("remove the tenth of twelve") << twelve << "remove" << 10 << "" << twelveWithoutTenth;
    QTest::newRow("remove one of two") << QStringList{"A", "B"} << "remove" << 1 << "" << QStringList{"B"};
    QTest::newRow("remove a tab without a name") << QStringList{"A", "", "C"} << "remove" << 2 << ""
                                                 << QStringList{"A", "C"};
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
    m_dir->writeMainIni(before);
    writeWindowSize(mainIniPath(), QSize(900, 500));

    if (operation == "add") {
        addTab(mainIniPath(), position, name);
    } else if (operation == "rename") {
        renameTab(mainIniPath(), position, before.at(position - 1), name);
    } else {
        QCOMPARE(removeTab(mainIniPath(), position), before.value(position - 1));
        renumberTabs(mainIniPath());
    }

    QCOMPARE(tabNames(mainIniPath()), after);
    QStringList keys;
    for (int p = 1; p <= after.size(); ++p)
        keys << entryKey(p);
    QCOMPARE(groupKeys(mainIniPath(), "TabControl"), keys);
    QStringList named = after;
    named.removeAll(QString());
    named.sort();
    QCOMPARE(groupKeys(mainIniPath(), "Path"), named);
    for (const Tab &tab : tabs(mainIniPath()))
        QCOMPARE(tab.file, tab.name.isEmpty() ? QString() : tabFilePath(tab.name));
    // The other groups are left alone.
    QCOMPARE(windowSize(mainIniPath()), QSize(900, 500));
}

void TestIniStore::tabOrderIsWrittenAsGiven()
{
    m_dir->writeMainIni({"A", "B", "C"});
    const QStringList paths = groupKeys(mainIniPath(), "Path");
    writeTabOrder(mainIniPath(), {"C", "A", "B"});
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"C", "A", "B"}));
    QCOMPARE(groupKeys(mainIniPath(), "Path"), paths);
}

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

void TestIniStore::resettableTabFilesStayInTheFolder()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    {
        QSettings settings(mainIniPath(), QSettings::IniFormat);
        settings.setValue("Path/Internet", tabFilePath("Internet"));
        settings.setValue("Path/Alt", tabFilePath("Alt"));
        settings.setValue("Path/Doppelt", tabFilePath("Alt"));
        settings.setValue("Path/Fremd", outside.filePath("victim.ini"));
        settings.setValue("Path/Relativ", QDir(m_dir->path()).relativeFilePath(outside.filePath("r.ini")));
        settings.setValue("Path/Selbst", mainIniPath());
        settings.setValue("Path/Gross", m_dir->filePath("MAIN.INI"));
        settings.setValue("Path/Tief", m_dir->filePath("sub/Nested.ini"));
        settings.setValue("Path/Notiz", m_dir->filePath("notes.txt"));
        settings.setValue("Path/Leer", m_dir->filePath(".ini"));
        settings.setValue("Path/Nichts", "");
    }
    QStringList expected{tabFilePath("Alt"), tabFilePath("Meine")};
    for (const QString &name : defaultTabNames())
        expected << tabFilePath(name);
    expected.sort();

    QStringList files = resettableTabFiles(mainIniPath(), {"Meine", "Internet"});
    files.sort();
    QCOMPARE(files, expected);
}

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
    const QString file = tabFilePath(name);
    if (!QFile::exists(file))
        m_dir->touch(QDir(m_dir->path()).relativeFilePath(file), "[Tab]\n01=P|p||\n");
    const QByteArray content = WorkDirFixture::readFile(file);

    QCOMPARE(renameTabFile(name, "Neu"), usable);
    QCOMPARE(QFile::exists(file), !usable);
    QCOMPARE(QFile::exists(tabFilePath("Neu")), usable);
    if (!usable) {
        const QString other = m_dir->touch("Anders.ini", "[Tab]\n01=Q|q||\n");
        QVERIFY(!renameTabFile("Anders", name));
        QVERIFY(QFile::exists(other));
    }
    QCOMPARE(removeTabFile(usable ? QStringLiteral("Neu") : name), usable);
    QVERIFY(!QFile::exists(tabFilePath("Neu")));
    if (!usable)
        QCOMPARE(WorkDirFixture::readFile(file), content);
}

QTEST_GUILESS_MAIN(TestIniStore)
#include "tst_inistore.moc"
