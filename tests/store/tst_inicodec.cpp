#include "inicodec.h"
#include "inifile.h"
#include "entryat.h"
#include "inistore.h"
#include "workdirtestcase.h"

#include <QSettings>
#include <QTextCodec>
#include <QtTest>

using namespace IniStore;

namespace {
QString utf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

// Values, keys and section names as the launcher writes and reads them,
// checked against the files older launchers (QSettings) wrote and read.
class TestIniCodec : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void handTypedValues_data();
    void handTypedValues();
    void keys_data();
    void keys();
};

void TestIniCodec::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    // Whether a file an older launcher wrote reads back the same.
    QTest::addColumn<bool>("olderFileReadsSame");

    QTest::newRow("plain") << "Editor" << true;
    QTest::newRow("tab") << "Tab\ttab" << true;
    QTest::newRow("line break") << "a\nb" << true;
    QTest::newRow("carriage return") << "a\rb" << true;
    QTest::newRow("other control") << "a\x01" "b" << true;
    QTest::newRow("control before hex digits") << "\x01" "9fa" << true;
    QTest::newRow("delete") << "a\x7f" "b" << true;
    QTest::newRow("C1 control") << utf16(u"a\u0085b") << true;
    QTest::newRow("bar and question mark") << "Ed|C:/ed.exe|A?B|" << true;
    QTest::newRow("semicolon") << "svcA;svcB" << true;
    QTest::newRow("comma") << "a,b" << true;
    QTest::newRow("equals") << "a=b" << true;
    QTest::newRow("hash") << "#1" << true;
    QTest::newRow("quotes inside") << "say \"hi\"" << true;
    QTest::newRow("in quotes") << "\"quoted\"" << true;
    QTest::newRow("Windows path") << "C:\\temp\\new.exe" << true;
    QTest::newRow("share") << "\\\\server\\share\\a.exe" << true;
    QTest::newRow("folder of a drive") << "E:\\" << true;
    // An older launcher wrote "\\foo\\bar.exe", which reads as a share typed by hand.
    QTest::newRow("path from the drive's root") << "\\foo\\bar.exe" << false;
    QTest::newRow("escape look-alike") << "C:/a\\x41" << true;
    QTest::newRow("umlauts") << utf16(u"Büro|C:/Büro/ä.exe||") << true;
    QTest::newRow("CJK") << utf16(u"日本語") << true;
    QTest::newRow("emoji") << utf16(u"\U0001F600 Spiel") << true;
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + "x" << true;
    QTest::newRow("leading blank") << " lead" << true;
    QTest::newRow("trailing blank") << "trail " << true;
    QTest::newRow("no-break spaces") << utf16(u"\u00a0x\u00a0") << true;
    QTest::newRow("line separator") << utf16(u"a\u2028b") << true;
    QTest::newRow("byte-order mark") << utf16(u"\ufeffx") << true;
    QTest::newRow("at") << "@home" << true;
    QTest::newRow("two ats") << "@@x" << true;
    QTest::newRow("type look-alike") << "@Size(1 2)" << true;
    QTest::newRow("percent and brackets") << "100% [Tab]" << true;
    QTest::newRow("empty") << "" << true;
}

// Whatever a value holds, the launcher reads back what it wrote, an older
// launcher reads the launcher's file the same, and the launcher reads what
// an older launcher wrote.
void TestIniCodec::valuesRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(bool, olderFileReadsSame);

    const QString encoded = IniCodec::encodeValue(value);
    QCOMPARE(IniCodec::decodeValue(encoded), value);
    QVERIFY(!encoded.contains('\n') && !encoded.contains('\r'));

    // Through the store, as an entry of a tab: the store writes the entry
    // the value spells with all four fields.
    const QString stored = joinEntry(splitEntry(value));
    const QString tabFile = tabFilePath("T");
    QVERIFY(EntryAt::write(tabFile, 1, value));
    QVERIFY(EntryAt::write(tabFile, 2, "after|x||"));
    QCOMPARE(entryValues(tabFile), (QStringList{stored, "after|x||"}));
    QCOMPARE(entryValues(tabFile).value(1 - 1), stored);
    QCOMPARE(entries(tabFile).value(1 - 1), splitEntry(value));

    // An older launcher reads a UTF-8 file with the UTF-8 codec.
    {
        QSettings older(tabFile, QSettings::IniFormat);
        older.setIniCodec("UTF-8");
        QCOMPARE(older.value("Tab/01").toString(), stored);
        QCOMPARE(older.value("Tab/02").toString(), QStringLiteral("after|x||"));
    }

    // A file an older launcher wrote.
    const QString olderFile = m_dir->filePath("Alt.ini");
    {
        QSettings older(olderFile, QSettings::IniFormat);
        older.setValue("Tab/01", value);
    }
    if (olderFileReadsSame)
        QCOMPARE(entryValues(olderFile).value(1 - 1), value);
    else
        QVERIFY(entryValues(olderFile).value(1 - 1) != value);
}

void TestIniCodec::handTypedValues_data()
{
    QTest::addColumn<QByteArray>("typed"); // what follows "01=" in the file
    QTest::addColumn<QString>("meant");

    QTest::newRow("Windows path") << QByteArray("C:\\Tools\\app.exe") << "C:\\Tools\\app.exe";
    // \t and \n would be escapes.
    QTest::newRow("path of escape letters") << QByteArray("C:\\temp\\new.exe") << "C:\\temp\\new.exe";
    QTest::newRow("path with a hex look-alike") << QByteArray("D:\\x64\\a.exe") << "D:\\x64\\a.exe";
    QTest::newRow("share") << QByteArray("\\\\server\\share\\a.exe") << "\\\\server\\share\\a.exe";
    QTest::newRow("share of escape letters") << QByteArray("\\\\nas\\temp\\new.exe") << "\\\\nas\\temp\\new.exe";
    QTest::newRow("path as the third field") << QByteArray("A|p|svc|C:\\temp\\x.exe") << "A|p|svc|C:\\temp\\x.exe";
    QTest::newRow("companion after ?") << QByteArray("A|p||C:/a.exe?D:\\new\\b.exe") << "A|p||C:/a.exe?D:\\new\\b.exe";
    QTest::newRow("semicolon") << QByteArray("Semi;colon|p||") << "Semi;colon|p||";
    QTest::newRow("services") << QByteArray("A|p|svcA;svcB|") << "A|p|svcA;svcB|";
    QTest::newRow("comma") << QByteArray("Eins, zwei|p||") << "Eins, zwei|p||";
    QTest::newRow("hash") << QByteArray("A #1|p||") << "A #1|p||";
    QTest::newRow("blanks around") << QByteArray("   A|p||   ") << "A|p||";
    QTest::newRow("quoted") << QByteArray("\"A;B|p||\"") << "A;B|p||";
    QTest::newRow("quoted with escapes") << QByteArray("\"Tab\\ttab|p\\\\q||\"") << "Tab\ttab|p\\q||";
    QTest::newRow("quoted, C escapes of older launchers")
        << QByteArray("\"\\a\\b\\f\\v\\'\\?\\101\"") << "\a\b\f\v'?A";
    // A backslash that begins no escape stands for itself.
    QTest::newRow("quoted Windows path") << QByteArray("\"C:\\Program Files\\x.exe\"")
                                         << "C:\\Program Files\\x.exe";
    QTest::newRow("quote only in the middle") << QByteArray("Prog \"beta\"|p||") << "Prog \"beta\"|p||";
    QTest::newRow("quote left open") << QByteArray("\"open|p||") << "\"open|p||";
    QTest::newRow("written by an older launcher") << QByteArray("C:\\\\Tools\\\\app.exe") << "C:\\Tools\\app.exe";
    QTest::newRow("tab written by an older launcher") << QByteArray("Tab\\ttab|/d/tab\\ttab.exe||")
                                                      << "Tab\ttab|/d/tab\ttab.exe||";
    QTest::newRow("escaped letters of an older launcher") << QByteArray("B\\xfcro\\x65e5") << utf16(u"Büro\u65e5");
    QTest::newRow("UTF-8") << QByteArray("B\xc3\xbcro|C:\\B\xc3\xbcro\\a.exe||") << utf16(u"Büro|C:\\Büro\\a.exe||");
    QTest::newRow("trailing backslash") << QByteArray("dir\\") << "dir\\";
    QTest::newRow("line continuation is none") << QByteArray("a\\") << "a\\";
}

// A line typed into a tab file reads as its writer meant it.
void TestIniCodec::handTypedValues()
{
    QFETCH(QByteArray, typed);
    QFETCH(QString, meant);
    const QString file = m_dir->touch("T.ini", "[Tab]\n01=" + typed + "\n02=Zwei|z||\n");
    QCOMPARE(entryValues(file), (QStringList{meant, "Zwei|z||"}));
    // A change elsewhere in the file leaves the line as it was typed.
    QVERIFY(EntryAt::write(file, 2, "Neu|n||"));
    QVERIFY(WorkDirFixture::readFile(file).contains("01=" + typed + "\n"));
    QCOMPARE(entryValues(file), (QStringList{meant, "Neu|n||"}));
}

void TestIniCodec::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << "Tools";
    QTest::newRow("dash, underscore, dot") << "3D-Tools_v1.2";
    QTest::newRow("blank") << "Meine Tools";
    QTest::newRow("umlaut") << utf16(u"Büro");
    QTest::newRow("CJK") << utf16(u"日本");
    QTest::newRow("emoji") << utf16(u"\U0001F600");
    QTest::newRow("punctuation") << "a;b,c=d#e%f(g)!&+~'";
    QTest::newRow("tab") << "a\tb";
}

// Tab names are keys of main.ini's Path group: the launcher writes them as
// older launchers did, and reads both that form and a name typed in UTF-8.
void TestIniCodec::keys()
{
    QFETCH(QString, key);
    QCOMPARE(IniCodec::decodeKey(IniCodec::encodeKey(key)), key);

    const QString olderFile = m_dir->filePath("older.ini");
    {
        QSettings older(olderFile, QSettings::IniFormat);
        older.setValue("Path/" + key, "v");
    }
    const QByteArray written = WorkDirFixture::readFile(olderFile);
    QVERIFY2(written.contains("\n" + IniCodec::encodeKey(key).toLatin1() + "=v"), written.constData());
    QCOMPARE(IniFile(olderFile, IniFile::Access::Read).text("Path/" + key), QStringLiteral("v"));
    QCOMPARE(IniFile(olderFile, IniFile::Access::Read).orderedKeys("Path"), QStringList{key});

    // Typed with an editor, in UTF-8.
    const QString typed = m_dir->touch("typed.ini", "[Path]\n" + key.toUtf8() + "=v\n");
    if (!key.contains('=') && !key.contains('%') && !key.contains('\\'))
        QCOMPARE(IniFile(typed, IniFile::Access::Read).text("Path/" + key), QStringLiteral("v"));

    // The launcher's own file: an older launcher reads the key.
    const QString mine = m_dir->filePath("mine.ini");
    {
        IniFile ini(mine, IniFile::Access::Write);
        ini.setValue("Path/" + key, "v");
        QVERIFY(ini.commit());
    }
    QSettings older(mine, QSettings::IniFormat);
    QCOMPARE(older.value("Path/" + key).toString(), QStringLiteral("v"));
}

QTEST_GUILESS_MAIN(TestIniCodec)
#include "tst_inicodec.moc"
