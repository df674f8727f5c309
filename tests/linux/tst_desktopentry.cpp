// Reading desktop entries: the keys the launcher uses, the localised Name,
// and damaged or hostile files, which come back invalid with a message
// instead of being half used.

#include "desktopentry.h"
#include "hangwatchdog.h"
#include "oddentries.h"
#include "scopedenvironment.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// Each spelling of Name has its own value, so a result tells which key was picked. There is no
// plain Name[sr] beside Name[sr@latin], and no Name[de_DE] or Name[de_CH], because
// nameFollowsLocale needs those gaps to force a fallback. A key added here can change the expected
// names there.
const QByteArray Localised = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Text Editor\n"
                             "Name[de]=Texteditor\n"
                             "Name[de_AT]=Texteditor (AT)\n"
                             "Name[de@formal]=Texteditor (förmlich)\n"
                             "Name[sr@latin]=Uređivač\n"
                             "Exec=editor\n";
} // namespace

// Two answers are kept apart here. A damaged file gives an entry that is not valid and whose
// error() says why, while a sound file that is no startable program gives a valid entry whose
// refusal() says why. The tables with head and appended lines check the first,
// refusalNamesWhyNotAProgram the second, and the mangled files check that one of valid or error
// holds whatever the bytes are.
class TestDesktopEntry : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void keysAreRead_data();
    void keysAreRead();
    void nameFollowsLocale_data();
    void nameFollowsLocale();
    void preferredLocaleIsGerman_data();
    void preferredLocaleIsGerman();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void unreadableFilesAreRefused();
    void refusalNamesWhyNotAProgram_data();
    void refusalNamesWhyNotAProgram();
    void mangledFilesNeverCrash();

private:
    // The default name is part of what is tested: refusalNamesWhyNotAProgram looks for app.desktop
    // in the message. Repeated calls with it in one test go to the same path, as the mangling loop
    // does 2000 times.
    QString write(const QByteArray &content, const QString &name = QStringLiteral("app.desktop"))
    {
        return m_dir->touch(name, content);
    }
};

void TestDesktopEntry::keysAreRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected"); // Type, Name, Exec, Path, Icon, TryExec
    QTest::addColumn<QList<bool>>("flags");     // Terminal, Hidden, NoDisplay

    // The field code %F stays in exec() as written; reading does not expand it.
    QTest::newRow("all keys")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\nPath=/srv/work\n"
                      "Icon=accessories-text-editor\nTryExec=editor\nTerminal=true\nHidden=false\n"
                      "NoDisplay=false\n")
        << QStringList{"Application", "Editor", "editor %F", "/srv/work", "accessories-text-editor", "editor"}
        << QList<bool>{true, false, false};
    // Blanks before a key and on both sides of = are dropped, as is the CR at the line's end. Name
    // and Exec of the action group must not replace those of the main group, so Spaced and x are
    // expected, not Other and y.
    QTest::newRow("comments, blanks, spaces around =, CR LF, other groups")
        << QByteArray("# made by hand\r\n\r\n[Desktop Entry]\r\n  Type = Application\r\nName=  Spaced\r\n"
                      "Exec=x\r\nNoDisplay=true\r\n[Desktop Action New]\r\nName=Other\r\nExec=y\r\n")
        << QStringList{"Application", "Spaced", "x", "", "", ""} << QList<bool>{false, false, true};
    // Line ends are mixed on purpose: CR LF down to Name, a bare LF from Exec on. A second Name
    // counts as a duplicate only within one group, so Action is neither an error nor the result.
    QTest::newRow("blanks after group heads, a key of the main group's name in another")
        << QByteArray("[Desktop Entry] \t\r\nType=Application\r\nName=Main\r\nExec=x\n[Desktop Action A]\t\n"
                      "Name=Action\n")
        << QStringList{"Application", "Main", "x", "", "", ""} << QList<bool>{false, false, false};
    QTest::newRow("escapes in strings")
        << QByteArray("[Desktop Entry]\nType=Application\nName=A\\sB\\tC\\\\D\\qE\nExec=prog \"a\\\\\\\\b\"\n")
        << QStringList{"Application", "A B\tC\\D\\qE", "prog \"a\\\\b\"", "", "", ""}
        << QList<bool>{false, false, false};
    // The literal is split before the last e because a hex escape takes in all hex digits that
    // follow, so \x9Fe would be read as one escape. The row also shows that a Link entry without
    // Exec is valid.
    QTest::newRow("byte-order mark, booleans as digits, UTF-8 name")
        << QByteArray("\xEF\xBB\xBF[Desktop Entry]\nType=Link\nName=Gr\xC3\xBC\xC3\x9F" "e\nURL=x\nHidden=1\n"
                      "Terminal=0\n")
        << QStringList{"Link", QString::fromUtf8("Grüße"), "", "", "", ""} << QList<bool>{false, true, false};
    // An empty boolean reads as false, unlike a wrong word such as yes, which
    // damagedFilesAreRefused expects to be an error.
    QTest::newRow("flags without a value are not set")
        << QByteArray("[Desktop Entry]\nType=Application\nName=F\nExec=f\nTerminal=\nHidden=\n")
        << QStringList{"Application", "F", "f", "", "", ""} << QList<bool>{false, false, false};
    const QByteArray small = "[Desktop Entry]\nType=Application\nName=L\nExec=l\nComment=";
    // The file comes out at exactly MaxFileSize bytes: the start, then MaxFileSize less the start
    // less 1 of x, then the line feed. The limit itself is thus still allowed; the row "too large"
    // covers the other side.
    QTest::newRow("as large as allowed")
        << QByteArray(small + QByteArray(int(DesktopEntry::MaxFileSize) - small.size() - 1, 'x') + "\n")
        << QStringList{"Application", "L", "l", "", "", ""} << QList<bool>{false, false, false};
    QTest::newRow("picture file as icon")
        << QByteArray("[Desktop Entry]\nType=Application\nName=P\nExec=p\nIcon=/opt/p/p icon.png\n")
        << QStringList{"Application", "P", "p", "", "/opt/p/p icon.png", ""} << QList<bool>{false, false, false};
}

void TestDesktopEntry::keysAreRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(QList<bool>, flags);

    // The locale is given outright so that the machine's environment has no say. No row holds a
    // translated Name, so the plain one is expected throughout.
    const DesktopEntry entry = DesktopEntry::read(write(content), QStringLiteral("de"));
    QVERIFY2(entry.isValid(), qPrintable(entry.error()));
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would otherwise split it into several macro arguments.
    QCOMPARE((QStringList{entry.type(), entry.name(), entry.exec(), entry.workingDirectory(), entry.icon(),
                          entry.tryExec()}),
             expected);
    QCOMPARE((QList<bool>{entry.terminal(), entry.hidden(), entry.noDisplay()}), flags);
}

void TestDesktopEntry::nameFollowsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");

    QTest::newRow("language") << "de" << "Texteditor";
    // The encoding after the dot is ignored and the country is tried first. As Name[de_DE] does
    // not exist, the lookup falls back to Name[de].
    QTest::newRow("country not listed") << "de_DE.UTF-8" << "Texteditor";
    QTest::newRow("country listed") << "de_AT.UTF-8" << "Texteditor (AT)";
    // Name[de_AT@formal] does not exist, and both Name[de_AT] and Name[de@formal] would fit. The
    // country wins over the modifier.
    QTest::newRow("country before modifier") << "de_AT@formal" << "Texteditor (AT)";
    // With no Name[de_CH] to find, the modifier is tried next, before the bare language:
    // Name[de@formal] beats Name[de].
    QTest::newRow("modifier before language") << "de_CH.UTF-8@formal" << "Texteditor (förmlich)";
    QTest::newRow("modifier needs its language") << "sr_RS@latin" << "Uređivač";
    QTest::newRow("language without a name") << "fr_FR" << "Text Editor";
    QTest::newRow("no locale") << "" << "Text Editor";
}

void TestDesktopEntry::nameFollowsLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);

    const DesktopEntry entry = DesktopEntry::read(write(Localised), locale);
    QVERIFY2(entry.isValid(), qPrintable(entry.error()));
    QCOMPARE(entry.name(), name);
}

void TestDesktopEntry::preferredLocaleIsGerman_data()
{
    QTest::addColumn<QStringList>("environment"); // LC_ALL, LC_MESSAGES, LANG
    QTest::addColumn<QString>("locale");

    QTest::newRow("German LANG") << QStringList{"", "", "de_AT.UTF-8"} << "de_AT.UTF-8";
    // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. A
    // German value is passed on whole, with country and encoding, so that the lookup of the name
    // can use them.
    QTest::newRow("LC_MESSAGES before LANG") << QStringList{"", "de_CH", "en_US.UTF-8"} << "de_CH";
    // The expected de proves that LC_ALL was the one looked at. Had the search gone on past the
    // English value, the result would be de_DE.
    QTest::newRow("LC_ALL wins") << QStringList{"en_GB.UTF-8", "de_DE", "de_DE"} << "de";
    QTest::newRow("other language") << QStringList{"", "", "fr_FR.UTF-8"} << "de";
    QTest::newRow("C locale") << QStringList{"C.UTF-8", "", ""} << "de";
    QTest::newRow("nothing set") << QStringList{"", "", ""} << "de";
    // The language part has to be de as a whole. A test for the first two letters alone would hand
    // back dew.
    QTest::newRow("not German, only starts alike") << QStringList{"", "", "dew"} << "de";
}

void TestDesktopEntry::preferredLocaleIsGerman()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, locale);

    ScopedEnvironment env;
    const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // All three are set in each row, to an empty value where the row names none, so that the
    // locale of the machine running the test cannot show through.
    for (int i = 0; i < 3; ++i)
        env.set(names[i], environment.at(i).toUtf8());
    QCOMPARE(DesktopEntry::preferredLocale(), locale);
}

void TestDesktopEntry::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    const QByteArray head = "[Desktop Entry]\nType=Application\nName=A\nExec=a\n";
    QTest::newRow("empty file") << QByteArray() << "die Gruppe [Desktop Entry] fehlt";
    QTest::newRow("only comments") << QByteArray("# nothing\n\n") << "die Gruppe [Desktop Entry] fehlt";
    QTest::newRow("key before any group") << QByteArray("Type=Application\n" + head) << "Zeile 1 steht vor";
    QTest::newRow("translation before any group") << QByteArray("Name[fr]=B\n" + head) << "Zeile 1 steht vor";
    QTest::newRow("translation twice") << QByteArray(head + "Name[fr]=B\nName[fr]=C\n")
                                       << "Zeile 6 nennt den Schlüssel Name[fr]";
    QTest::newRow("key after a comment, before any group")
        << QByteArray("# by hand\nType=Application\n" + head) << "Zeile 2 steht vor";
    // The first 16 bytes of head are the group line with its line feed. Cutting them leaves the
    // three keys, now under a foreign group that comes first.
    QTest::newRow("other group first") << QByteArray("[KDE Desktop Entry]\n" + head.mid(16))
                                       << "Zeile 1 muss die Gruppe [Desktop Entry] öffnen";
    QTest::newRow("line without =") << QByteArray(head + "just words\n") << "Zeile 5 ist weder";
    QTest::newRow("unclosed group") << QByteArray(head + "[Desktop Action\n") << "Zeile 5 ist kein gültiger";
    QTest::newRow("empty group") << QByteArray(head + "[]\n") << "Zeile 5 ist kein gültiger";
    QTest::newRow("group twice") << QByteArray(head + "[Desktop Entry]\n") << "Zeile 5 öffnet die Gruppe";
    QTest::newRow("key twice") << QByteArray(head + "Name=B\n") << "Zeile 5 nennt den Schlüssel Name";
    QTest::newRow("bad key name") << QByteArray(head + "Na me=B\n") << "Zeile 5 hat keinen gültigen";
    QTest::newRow("empty key name") << QByteArray(head + "=B\n") << "Zeile 5 hat keinen gültigen";
    // GLib takes the bad key name and fails only at the line after it.
    QTest::newRow("first of two faults") << QByteArray(head + "Na me=B\njust words\n")
                                         << "Zeile 5 hat keinen gültigen";
    QTest::newRow("group twice, keys between") << QByteArray(head + "[A]\nK=1\n[A]\n")
                                               << "Zeile 7 öffnet die Gruppe [A] ein zweites Mal";
    QTest::newRow("bad key name in another group") << QByteArray(head + "[Desktop Action A]\nNa me=B\n")
                                                   << "Zeile 6 hat keinen gültigen";
    QTest::newRow("bad locale") << QByteArray(head + "Name[d e]=B\n") << "Zeile 5 hat keinen gültigen";
    // A line that only begins like a group head is none, nor a key.
    QTest::newRow("more after a group head") << QByteArray(head + "[Desktop Action A]x=1\n")
                                             << "Zeile 5 ist kein gültiger Gruppenkopf";
    QTest::newRow("a group head left open") << QByteArray(head + "[Desktop Entry=1\n")
                                            << "Zeile 5 ist kein gültiger Gruppenkopf";
    QTest::newRow("empty locale") << QByteArray(head + "Name[]=B\n") << "Zeile 5 hat keinen gültigen";
    QTest::newRow("no Type") << QByteArray("[Desktop Entry]\nName=A\nExec=a\n") << "der Schlüssel Type fehlt";
    QTest::newRow("no Name") << QByteArray("[Desktop Entry]\nType=Application\nExec=a\n")
                             << "der Schlüssel Name fehlt";
    // An empty Name is reported just like a missing one.
    QTest::newRow("empty Name") << QByteArray("[Desktop Entry]\nType=Application\nName=\nExec=a\n")
                                << "der Schlüssel Name fehlt";
    QTest::newRow("bad boolean") << QByteArray(head + "Terminal=yes\n") << "Terminal muss true oder false sein";
    QTest::newRow("other encoding named") << QByteArray(head + "Encoding=ISO-8859-1\n")
                                          << "Zeile 5 nennt eine andere Kodierung als UTF-8";
    // FC and DF are ü and ß in Latin-1, but not a valid sequence in UTF-8. The split literal keeps
    // the e out of the hex escape.
    QTest::newRow("not UTF-8") << QByteArray(head + "Name[de]=Gr\xFC\xDF" "e\n") << "nicht in UTF-8";
    // The length 9 has to be given, since QByteArray would otherwise stop at the NUL and the row
    // would test a harmless Icon=a. The binary file in the next row gives its 10 bytes for the
    // same reason.
    QTest::newRow("NUL byte") << QByteArray(head + QByteArray("Icon=a\0b\n", 9)) << "Nullbytes";
    QTest::newRow("binary file") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10) << "Nullbytes";
    QTest::newRow("too large") << QByteArray(head + "Comment=" + QByteArray(DesktopEntry::MaxFileSize, 'x'))
                               << "zu groß";
}

void TestDesktopEntry::damagedFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    const DesktopEntry entry = DesktopEntry::read(write(content, QStringLiteral("Böse.desktop")));
    QVERIFY(!entry.isValid());
    QVERIFY2(entry.error().contains(error), qPrintable(entry.error()));
    // The file name has an umlaut so that the message also proves the name survives the way from
    // disk to text.
    QVERIFY2(entry.error().startsWith(QStringLiteral("Der Desktop-Eintrag \u201EBöse.desktop\u201C ist")),
             qPrintable(entry.error()));
    // For a damaged file refusal() repeats error(), so a caller that asks only for refusal() still
    // gets the reason.
    QCOMPARE(entry.refusal(), entry.error());
    // Nothing of a damaged file is used.
    QVERIFY(entry.name().isEmpty());
    QVERIFY(entry.exec().isEmpty());
    QVERIFY(entry.icon().isEmpty());
}

void TestDesktopEntry::unreadableFilesAreRefused()
{
    // A file a listing has shown is not looked at again before it is
    // opened; what has taken its place since is refused all the same.
    const auto readEither = [](const QString &path, const QString &error) {
        // Both ways of reading have to give the same reason. A failing QVERIFY2 leaves only this
        // lambda: the failure is recorded, but the test function runs on.
        for (const DesktopEntry &entry :
             {DesktopEntry::read(path), DesktopEntry::readListed(path, DesktopEntry::preferredLocale())}) {
            QVERIFY2(entry.error().contains(error), qPrintable(entry.error()));
        }
    };
    QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("folder.desktop"))));
    readEither(m_dir->filePath(QStringLiteral("folder.desktop")), QStringLiteral("keine gewöhnliche Datei"));
    readEither(m_dir->filePath(QStringLiteral("gone.desktop")), QStringLiteral("existiert nicht"));

    // A pipe would block a reader that waits for its end: it is not opened,
    // or opened without waiting.
    const QString pipe = m_dir->filePath(QStringLiteral("pipe.desktop"));
    QVERIFY(OddEntries::makeNamedPipe(pipe));
    {
        // The watchdog lives only in this block, around the two reads that could hang. It is given
        // the path of the pipe it has to watch over.
        HangWatchdog watchdog(10, {pipe});
        readEither(pipe, QStringLiteral("keine gewöhnliche Datei"));
        // Asked separately because a read that hung and was let go later could still end with the
        // right message.
        QVERIFY2(!watchdog.fired(), "reading waited on the pipe");
    }

    // A link to a readable entry is read; a link to a device is not.
    const QString good = write(Localised);
    QVERIFY(QFile::link(good, m_dir->filePath(QStringLiteral("link.desktop"))));
    QVERIFY(DesktopEntry::read(m_dir->filePath(QStringLiteral("link.desktop"))).isValid());
    // What counts is the link's target. /dev/zero delivers bytes without end, so reading it to the
    // end would never finish.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir->filePath(QStringLiteral("zero.desktop"))));
    QVERIFY(!DesktopEntry::read(m_dir->filePath(QStringLiteral("zero.desktop"))).isValid());
}

void TestDesktopEntry::refusalNamesWhyNotAProgram_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal"); // part of it; empty: taken

    QTest::newRow("application") << QByteArray("[Desktop Entry]\nType=Application\nName=A\nExec=a\n") << "";
    QTest::newRow("link") << QByteArray("[Desktop Entry]\nType=Link\nName=A\nURL=https://example.org\n")
                          << "beschreibt kein Programm (Type=Link)";
    QTest::newRow("folder") << QByteArray("[Desktop Entry]\nType=Directory\nName=A\n")
                            << "beschreibt kein Programm (Type=Directory)";
    // The value of Type is compared with its case, and the message shows it as the file spells it.
    QTest::newRow("type in other case")
        << QByteArray("[Desktop Entry]\nType=application\nName=A\nExec=a\n") << "(Type=application)";
    QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nName=A\nExec=a\nHidden=true\n")
                            << "als gelöscht markiert (Hidden=true)";
    QTest::newRow("not displayed")
        << QByteArray("[Desktop Entry]\nType=Application\nName=A\nExec=a\nNoDisplay=true\n")
        << "in keinem Menü erscheinen (NoDisplay=true)";
    QTest::newRow("no command") << QByteArray("[Desktop Entry]\nType=Application\nName=A\n") << "Exec fehlt";
    // An Exec made of blanks alone counts as missing, with the same message as no Exec at all.
    QTest::newRow("blank command") << QByteArray("[Desktop Entry]\nType=Application\nName=A\nExec=  \n")
                                   << "Exec fehlt";
}

void TestDesktopEntry::refusalNamesWhyNotAProgram()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);

    const DesktopEntry entry = DesktopEntry::read(write(content));
    QVERIFY2(entry.isValid(), qPrintable(entry.error()));
    // An empty expectation needs its own comparison, because contains() is true for an empty
    // string and would let any refusal pass.
    if (refusal.isEmpty()) {
        QCOMPARE(entry.refusal(), QString());
        return;
    }
    QVERIFY2(entry.refusal().contains(refusal), qPrintable(entry.refusal()));
    QVERIFY(entry.refusal().contains(QStringLiteral("\u201Eapp.desktop\u201C")));
}

// Hostile files: every byte of a real entry changed, dropped or doubled at
// random. Each read must end with a valid entry or a message, never a crash.
void TestDesktopEntry::mangledFilesNeverCrash()
{
    // The fixed seed gives the same 2000 files in each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    const QByteArray original = Localised + "Icon=editor\nPath=/tmp\nTerminal=false\n[Desktop Action A]\nExec=b\n";
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray content = original;
        const int changes = 1 + int(random.bounded(4));
        // An empty array would have no position to pick. With this original it cannot get that
        // far: four removals of at most 8 bytes take at most 32.
        for (int c = 0; c < changes && !content.isEmpty(); ++c) {
            const int at = int(random.bounded(content.size()));
            switch (random.bounded(3)) {
            case 0: content[at] = char(random.bounded(256)); break;
            // One to eight bytes go, fewer at the end of the array, where remove() stops by
            // itself. This can join two lines or break a group head.
            case 1: content.remove(at, 1 + int(random.bounded(8))); break;
            // One to sixteen bytes are repeated right where they stand, which can double a key or
            // a whole short line. mid() makes the copy before insert() alters the array.
            default: content.insert(at, content.mid(at, 1 + int(random.bounded(16)))); break;
            }
        }
        const DesktopEntry entry = DesktopEntry::read(write(content));
        // Valid and without error must go together: an invalid entry without a message fails here
        // just as a valid one with a message does.
        QCOMPARE(entry.isValid(), entry.error().isEmpty());
        if (!entry.isValid()) {
            // Counted for the check after the loop. If the changes stopped damaging the files,
            // each round would still pass, and only the count would tell.
            ++refused;
            QVERIFY(entry.error().startsWith(QStringLiteral("Der Desktop-Eintrag")));
        }
    }
    // The changes do break files: a good share must have been refused.
    QVERIFY(refused > 100);
}

// A QCoreApplication is enough, as no widget is used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
