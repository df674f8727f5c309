// Every byte a save does not change comes back as it was: NULs, bytes that
// are no UTF-8, Latin-1 and UTF-8 lines side by side, in every group of
// main.ini and of a tab file, each file saved by the smallest change the
// window makes to it (closing the window writes the size; an edit writes one
// entry) and compared byte for byte with what it held, the changed line
// aside. Once a comment with the bytes FF 00 cut main.ini at the next save.

#include "entryat.h"
#include "inistore.h"
#include "workdirtestcase.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

using namespace IniStore;

namespace {

// A literal's bytes, NULs included.
template <int N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// Lines a power loss, an old editor or an older launcher leave; each begins
// with "; ", the rest serves as a value too.
struct Damage
{
    const char *name;
    QByteArray line;
};
const Damage Damages[] = {
    {"FF and NUL", bytes("; Stick \xFF\x00 Rest")},
    {"NUL in UTF-8", bytes("; B\xC3\xBCro\x00 Rest")},
    {"invalid UTF-8", bytes("; \xC3\x28 \xFF\xFE x")},
    {"Latin-1", bytes("; B\xFCro f\xFCr M\xFCller")},
    {"cut UTF-8 sequence", bytes("; Euro \xE2\x82")},
    {"control bytes", bytes("; \x01\x1B\x7F\x80\x9F")},
};

// main.ini with a place for damaged lines in each group ("@group@").
const QByteArray MainTemplate = bytes("@head@\n"
                                      "[TabControl]\n01=Alpha\n02=Beta\n@TabControl@\n"
                                      "[Path]\nAlpha=Alpha.ini\nBeta=Beta.ini\n@Path@\n"
                                      "[Size]\n@Size@\nwidth=800\nheight=433\n"
                                      "[Einstellungen]\n@Einstellungen@\n"
                                      "[Fremd]\nk=v\n@Fremd@\n");
// The groups of main.ini where a key of the damaged value means nothing to
// the tabs (a key in TabControl or Path would be a tab).
const QStringList MainGroups{"head", "TabControl", "Path", "Size", "Einstellungen", "Fremd"};
const QStringList MainValueGroups{"head", "Size", "Einstellungen", "Fremd"};

const QByteArray TabTemplate = bytes("@head@\n"
                                     "[Tab]\n01=Eins|/x/eins||\n02=Zwei|/x/zwei||\n@Tab@\n04=Vier|/x/vier||\n"
                                     "[Fremd]\n@Fremd@\n");
const QStringList TabGroups{"head", "Tab", "Fremd"};

// The template with `damage` in `group` (a comment, and where a key fits one
// with the damaged value) and nothing in the other places.
QByteArray filled(QByteArray text, const QStringList &groups, const QString &group, const QByteArray &damage,
                  bool valueToo, const QByteArray &valueKey)
{
    for (const QString &place : groups) {
        const QByteArray marker = "@" + place.toLatin1() + "@\n";
        QByteArray lines;
        if (place == group)
            lines = damage + "\n" + (valueToo ? valueKey + damage.mid(2) + "\n" : QByteArray());
        text.replace(marker, lines);
    }
    return text;
}

enum class Change { WindowSize, Entry };

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}
} // namespace

Q_DECLARE_METATYPE(Change)

class TestKeptBytes : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void unchangedBytesStay_data();
    void unchangedBytesStay();
    void changedLineReadsBack();
};

void TestKeptBytes::unchangedBytesStay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // what the file holds after the change

    const auto sized = [](QByteArray text) {
        return text.replace("width=800", "width=640").replace("height=433", "height=480");
    };
    const auto edited = [](QByteArray text) { return text.replace("02=Zwei|/x/zwei||", "02=Neu|/x/neu||"); };

    for (const Damage &damage : Damages) {
        for (const QString &group : MainGroups) {
            const QByteArray before = filled(MainTemplate, MainGroups, group, damage.line,
                                             MainValueGroups.contains(group), "Farbe=");
            QTest::addRow("main.ini, %s in %s", damage.name, qPrintable(group))
                << "main.ini" << Change::WindowSize << before << sized(before);
        }
        for (const QString &group : TabGroups) {
            QByteArray before = filled(TabTemplate, TabGroups, group, damage.line, group != "Tab", "Farbe=");
            if (group == "Tab")
                before.replace(damage.line + "\n", damage.line + "\n03=" + damage.line.mid(2) + "|/x/d||\n");
            else
                before.replace("04=Vier", "03=Drei|/x/drei||\n04=Vier");
            QTest::addRow("tab file, %s in %s", damage.name, qPrintable(group))
                << "T.ini" << Change::Entry << before << edited(before);
        }
    }

    // The forms a whole file takes, with the damaged comment of the report.
    const QByteArray plain = filled(MainTemplate, MainGroups, "Fremd", Damages[0].line, true, "Farbe=");
    QTest::newRow("CR LF") << "main.ini" << Change::WindowSize << QByteArray(plain).replace("\n", "\r\n")
                           << sized(plain).replace("\n", "\r\n");
    QTest::newRow("CR only") << "main.ini" << Change::WindowSize << QByteArray(plain).replace("\n", "\r")
                             << sized(plain).replace("\n", "\r");
    QTest::newRow("mixed line ends") << "main.ini" << Change::WindowSize
                                     << QByteArray(plain).replace("k=v\n", "k=v\r\n")
                                     << sized(plain).replace("k=v\n", "k=v\r\n");
    QTest::newRow("UTF-8 mark") << "main.ini" << Change::WindowSize << "\xEF\xBB\xBF" + plain
                                << "\xEF\xBB\xBF" + sized(plain);
    QTest::newRow("no line end at the end") << "main.ini" << Change::WindowSize << plain.chopped(1)
                                            << sized(plain).chopped(1);
    const QByteArray mixed = QByteArray(TabTemplate)
                                 .replace("@head@\n", "; B\xC3\xBCro\n; B\xFCro\n")
                                 .replace("@Tab@\n", "03=B\xC3\xBCro|/x/b\xFC||\n")
                                 .replace("@Fremd@\n", "");
    QTest::newRow("UTF-8 and Latin-1 lines") << "T.ini" << Change::Entry << mixed << edited(mixed);
    // UTF-16 stays UTF-16, a NUL and a lone surrogate half included.
    const QString wide = QString::fromLatin1(filled(MainTemplate, MainGroups, "Fremd", "; x", true, "Farbe="))
                             .replace(QLatin1String("; x"), QString(QChar(0xD800)) + QChar(0) + "x");
    QTest::newRow("UTF-16 with mark") << "main.ini" << Change::WindowSize << "\xFF\xFE" + utf16le(wide)
                                      << "\xFF\xFE"
            + utf16le(QString(wide).replace("width=800", "width=640").replace("height=433", "height=480"));
}

void TestKeptBytes::unchangedBytesStay()
{
    QFETCH(QString, file);
    QFETCH(Change, change);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString path = m_dir->touch(file, before);
    // Written long ago, as such a file is: the save takes it at once.
    QFile aged(path);
    QVERIFY(aged.open(QIODevice::ReadWrite));
    QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    aged.close();

    if (change == Change::WindowSize) {
        QVERIFY(writeWindowSize(path, QSize(640, 480)));
        QCOMPARE(windowSize(path), QSize(640, 480));
    } else {
        QVERIFY(EntryAt::write(path, 2, "Neu|/x/neu||"));
        QCOMPARE(entryValues(path).value(1), QStringLiteral("Neu|/x/neu||"));
    }
    const QByteArray written = WorkDirFixture::readFile(path);
    if (written != after) {
        qWarning("expected %s", after.toHex(' ').constData());
        qWarning("written  %s", written.toHex(' ').constData());
    }
    QCOMPARE(written, after);
}

// A line the launcher writes into a file of Latin-1 lines is UTF-8; read
// back, each line means what it meant.
void TestKeptBytes::changedLineReadsBack()
{
    const QString path = m_dir->touch("T.ini", bytes("[Tab]\n01=B\xFCro|/x/b\xFC||\n02=Zwei|/x/zwei||\n"));
    QVERIFY(EntryAt::write(path, 2, QString::fromUtf8("Dr\xC3\xBC" "ben|/x/dr\xC3\xBC" "ben||")));
    QCOMPARE(WorkDirFixture::readFile(path),
             bytes("[Tab]\n01=B\xFCro|/x/b\xFC||\n02=Dr\xC3\xBC" "ben|/x/dr\xC3\xBC" "ben||\n"));
    QCOMPARE(entryValues(path), (QStringList{QString::fromUtf8("B\xC3\xBCro|/x/b\xC3\xBC||"),
                                             QString::fromUtf8("Dr\xC3\xBC" "ben|/x/dr\xC3\xBC" "ben||")}));
}

QTEST_GUILESS_MAIN(TestKeptBytes)
#include "tst_keptbytes.moc"
