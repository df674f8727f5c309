// The system's list of programs on Linux: the desktop entries of the
// applications folders, with the desktop file id rules of the menus, the
// checks of a drop and the groups of the main categories; and folders that
// loop, pipes, huge or damaged files and thousands of entries.

#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "hangwatchdog.h"
#include "oddentries.h"
#include "cataloglayout.h"
#include "programcatalog.h"
#include "scopedenvironment.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// An entry GIO can launch: sh is on every PATH.
QByteArray entry(const QByteArray &name, const QByteArray &more = QByteArray())
{
    // `more` goes straight after the Exec line into the same group, so a caller's lines must each
    // end in their own newline. The "huge" row leans on this to append an unfinished Comment line.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=sh -c true\n" + more;
}

// Names come out group by group and, within a group, in listed order. Comparing the result with a
// list therefore checks the order too, unless the caller sorts it first.
QStringList namesOf(const QList<ProgramCatalog::Group> &groups)
{
    QStringList names;
    for (const ProgramCatalog::Group &group : groups) {
        for (const ProgramCatalog::Program &program : group.programs)
            names << program.name;
    }
    return names;
}
} // namespace

// Tests and data rows write the same file names again and compare whole listings, so they count on
// an empty m_dir at the start of each row. An entry left over from an earlier row would show up as
// an extra program.
class TestProgramCatalog : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void systemFoldersFollowTheEnvironment_data();
    void systemFoldersFollowTheEnvironment();
    void groupsFollowTheFirstMainCategory_data();
    void groupsFollowTheFirstMainCategory();
    void groupsAndProgramsAreInGermanOrder();
    void programTellsWhatAnEntryNeeds();
    void refusedEntriesAreLeftOut_data();
    void refusedEntriesAreLeftOut();
    void earlierFolderHidesTheSameId_data();
    void earlierFolderHidesTheSameId();
    void hostileFoldersNeverHang();
    void thousandsOfEntries();
    void manyEntriesListedAsOneByOne();
    void listingStopsAtItsBudget_data();
    void listingStopsAtItsBudget();

private:
    // The applications folder of data folder `dataFolder` of the test.
    QString applications(const QString &dataFolder) const
    {
        // The fixed "/applications" ending is what systemFolders() appends to each data folder.
        // The same files can thus be listed by passing this path or by pointing the XDG variables
        // at the data folder.
        return m_dir->filePath(dataFolder + QStringLiteral("/applications"));
    }
    // `file` may name subfolders, as in "a/b/deep.desktop". The returned path is what tests
    // compare with Program::path.
    QString write(const QString &dataFolder, const QString &file, const QByteArray &content)
    {
        return m_dir->touch(dataFolder + QStringLiteral("/applications/") + file, content);
    }
    // The folder is handed over explicitly, so the desktop entries installed on the machine
    // running the test do not get into the result.
    QList<ProgramCatalog::Group> listHome() { return ProgramCatalog::list({applications(QStringLiteral("home"))}); }
};

void TestProgramCatalog::systemFoldersFollowTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("dataDirs");
    QTest::addColumn<QStringList>("folders");

    // The defaults depend on who runs the test, so the expected paths are built from the home
    // folder at run time.
    const QString home = QDir::homePath();
    // The user's data folder comes first and the others keep their order. That order later decides
    // which of two entries with the same id wins.
    QTest::newRow("set") << QByteArray("/d/home") << QByteArray("/d/a:/d/b")
                         << QStringList{"/d/home/applications", "/d/a/applications", "/d/b/applications"};
    // Both values are null here, and the expected list is the one for variables that are not set
    // at all.
    QTest::newRow("unset: the defaults")
        << QByteArray() << QByteArray()
        << QStringList{home + "/.local/share/applications", "/usr/local/share/applications",
                       "/usr/share/applications"};
    // "rel:/d/a/:/d/a::/d/b" has five parts: "rel" is relative and one is empty, so both drop out;
    // "/d/a/" and "/d/a" are one folder once the trailing slash is ignored. That leaves /d/a and
    // /d/b. The relative data home falls back to the default one.
    QTest::newRow("relative folders count as unset, each folder once")
        << QByteArray("rel/home") << QByteArray("rel:/d/a/:/d/a::/d/b")
        << QStringList{home + "/.local/share/applications", "/d/a/applications", "/d/b/applications"};
}

void TestProgramCatalog::systemFoldersFollowTheEnvironment()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, folders);

    // The variables have to be set before systemFolders() is called, as the expected list follows
    // from them.
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", dataHome);
    environment.set("XDG_DATA_DIRS", dataDirs);
    QCOMPARE(ProgramCatalog::systemFolders(), folders);
}

void TestProgramCatalog::groupsFollowTheFirstMainCategory_data()
{
    QTest::addColumn<QByteArray>("categories");
    QTest::addColumn<QString>("group");

    QTest::newRow("AudioVideo") << QByteArray("AudioVideo;Player;") << "Multimedia";
    QTest::newRow("Audio") << QByteArray("Audio;") << "Multimedia";
    // No semicolon follows the value: the last category counts even when its separator is missing.
    QTest::newRow("Video") << QByteArray("Video") << "Multimedia";
    QTest::newRow("Development") << QByteArray("Development;IDE;") << "Entwicklung";
    QTest::newRow("Education") << QByteArray("Education;") << "Bildung";
    QTest::newRow("Game") << QByteArray("Game;ArcadeGame;") << "Spiele";
    QTest::newRow("Graphics") << QByteArray("Graphics;") << "Grafik";
    QTest::newRow("Network") << QByteArray("Network;WebBrowser;") << "Internet";
    QTest::newRow("Office") << QByteArray("Office;") << "Büro";
    QTest::newRow("Science") << QByteArray("Science;Math;") << "Wissenschaft";
    QTest::newRow("Settings") << QByteArray("Settings;") << "Einstellungen";
    QTest::newRow("System") << QByteArray("System;Monitor;") << "System";
    QTest::newRow("Utility") << QByteArray("Utility;") << "Zubehör";
    // GTK and GNOME match no group and are passed over until Utility does.
    QTest::newRow("additional categories before the main one") << QByteArray("GTK;GNOME;Utility;") << "Zubehör";
    QTest::newRow("the first main category decides") << QByteArray("Office;Development;") << "Büro";
    // The file holds Game\;Utility;Office; so the first item is the single text "Game;Utility",
    // which is no main category. Office is the next item and decides. Splitting at each semicolon
    // would give "Utility" and so Zubehör.
    QTest::newRow("escaped separator is no separator") << QByteArray("Game\\;Utility;Office;") << "Büro";
    QTest::newRow("letter case counts") << QByteArray("office;") << "Sonstige";
    QTest::newRow("only additional categories") << QByteArray("X-Custom;Qt;") << "Sonstige";
    // The key is present with nothing after the equals sign. An entry without the key is covered
    // by pictured.desktop in programTellsWhatAnEntryNeeds().
    QTest::newRow("empty") << QByteArray("") << "Sonstige";
}

void TestProgramCatalog::groupsFollowTheFirstMainCategory()
{
    QFETCH(QByteArray, categories);
    QFETCH(QString, group);

    write(QStringLiteral("home"), QStringLiteral("app.desktop"), entry("App", "Categories=" + categories + "\n"));
    const QList<ProgramCatalog::Group> groups = listHome();
    // One entry must give exactly one group: groups without programs are not returned, and a
    // program is not repeated under its further categories. It also makes first() below valid,
    // since QCOMPARE leaves the function on failure.
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first().name, group);
}

void TestProgramCatalog::groupsAndProgramsAreInGermanOrder()
{
    // The entries are deliberately out of order in both group and name, with an umlaut and a
    // lower-case initial among them, so neither file order nor plain code point order gives the
    // expected result.
    const QList<QPair<QByteArray, QByteArray>> entries{
        {"Zebra", "Game;"},   {"banane", "Game;"}, {"Äpfel", "Game;"}, {"Apfel", "Game;"},
        {"Rest", ""},         {"Writer", "Office;"}, {"Calc", "Office;"}, {"Terminal", "System;"},
        {"Player", "Audio;"}, {"Atlas", "Education;"}};
    // The files become e1.desktop to e10.desktop in the order above. Zebra is e1, yet it has to
    // end up last in its group.
    int i = 0;
    for (const auto &item : entries)
        write(QStringLiteral("home"), QStringLiteral("e%1.desktop").arg(++i),
              entry(item.first, "Categories=" + item.second + "\n"));

    // Äpfel stands right after Apfel, where code points would put it behind Zebra, and "banane" is
    // expected as Banane between them. Sonstige closes the list although it would sort before
    // Spiele.
    QCOMPARE(catalogLayout(listHome()),
             QStringLiteral("Bildung: Atlas | Büro: Calc, Writer | Multimedia: Player | "
                            "Spiele: Apfel, Äpfel, Banane, Zebra | System: Terminal | Sonstige: Rest"));
}

void TestProgramCatalog::programTellsWhatAnEntryNeeds()
{
    ScopedEnvironment environment;
    // With de_AT the name for language and country must win over Name[de], and that one over the
    // plain Name. Expecting "Textbearbeitung" tells the three apart.
    environment.set("LC_ALL", "de_AT.UTF-8");
    const QString path = write(QStringLiteral("home"), QStringLiteral("sub/editor.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Texteditor\n"
                               "Name[de_AT]=Textbearbeitung\nExec=sh\nIcon=accessories-text-editor\n"
                               "Categories=Utility;\n");
    // The bar and the tab in the name are each expected as a space. The picture file does not
    // exist: the catalog passes on the icon value without needing the file.
    const QString pictured = write(QStringLiteral("home"), QStringLiteral("pictured.desktop"),
                                   entry("pipe|line\tname", "Icon=/opt/p/p.png\n"));

    const QList<ProgramCatalog::Group> groups = listHome();
    // This comparison also proves that there are two groups with a program in each. The at() and
    // first() calls below depend on it.
    QCOMPARE(catalogLayout(groups), QStringLiteral("Zubehör: Textbearbeitung | Sonstige: Pipe line name"));
    const ProgramCatalog::Program editor = groups.at(0).programs.first();
    QCOMPARE(editor.path, path);
    // A theme icon stays a bare name, while the other entry's absolute path stays a path. Finding
    // the picture is left to whoever shows it.
    QCOMPARE(editor.icon, QStringLiteral("accessories-text-editor"));
    QCOMPARE(editor.reach, ProgramReach::Present);
    const ProgramCatalog::Program other = groups.at(1).programs.first();
    QCOMPARE(other.path, pictured);
    QCOMPARE(other.icon, QStringLiteral("/opt/p/p.png"));
}

void TestProgramCatalog::refusedEntriesAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("content");

    // The rows built with entry() could be launched as they are, so the one added line must be the
    // reason for the refusal.
    QTest::newRow("hidden") << entry("Bad", "Hidden=true\n");
    QTest::newRow("not for menus") << entry("Bad", "NoDisplay=true\n");
    QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nName=Bad\nURL=https://example.org\n");
    QTest::newRow("a folder") << QByteArray("[Desktop Entry]\nType=Directory\nName=Bad\n");
    // Written out in full because entry() sets an Exec line that works, and here that line has to
    // name a program that does not exist.
    QTest::newRow("program not installed")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Bad\nExec=zerivurad-no-such-program\n");
    // Exec alone would pass here, as sh is installed. A missing TryExec program must be enough to
    // leave the entry out.
    QTest::newRow("TryExec not installed") << entry("Bad", "TryExec=zerivurad-no-such-program\n");
    QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\nName=Bad\n");
    // The entry is complete before the last line, which is neither a key with a value, a group nor
    // a comment. One such line spoils the whole file.
    QTest::newRow("damaged") << QByteArray("[Desktop Entry]\nType=Application\nName=Bad\nExec=sh\ngarbage\n");
    // The byte E4 followed by "d" is no valid UTF-8 sequence. The literal is split in two because
    // a hex escape takes in as many hex digits as follow, and "d" is one.
    QTest::newRow("not UTF-8") << QByteArray("[Desktop Entry]\nType=Application\nName=B\xE4" "d\nExec=sh\n");
    QByteArray huge = entry("Bad") + "Comment=";
    // The filler alone is as long as the limit, so with the text before it the file is certain to
    // exceed MaxFileSize, whatever that constant is set to.
    huge += QByteArray(int(DesktopEntry::MaxFileSize), 'x');
    QTest::newRow("huge") << huge + "\n";
    QTest::newRow("empty") << QByteArray();
}

void TestProgramCatalog::refusedEntriesAreLeftOut()
{
    QFETCH(QByteArray, content);

    // The refused file sits beside a good one. Expecting exactly "Good" shows both that the bad
    // entry is missing and that it does not end the listing.
    write(QStringLiteral("home"), QStringLiteral("bad.desktop"), content);
    write(QStringLiteral("home"), QStringLiteral("good.desktop"), entry("Good"));
    QCOMPARE(namesOf(listHome()), QStringList{"Good"});
}

void TestProgramCatalog::earlierFolderHidesTheSameId_data()
{
    QTest::addColumn<QList<QPair<QString, QByteArray>>>("files"); // "folder:relative path" and content
    QTest::addColumn<QStringList>("listed");                      // name@folder:relative path

    using Files = QList<QPair<QString, QByteArray>>;
    // Both files have the id app.desktop. The folder named first in the search order keeps it.
    QTest::newRow("the user's entry before the system's")
        << Files{{"home:app.desktop", entry("Mine")}, {"sys:app.desktop", entry("System's")}}
        << QStringList{"Mine@home:app.desktop"};
    // The user's entry claims the id before it is judged. If refused entries were dropped first,
    // "System's" would come back and a user could no longer hide a program.
    QTest::newRow("a hidden entry hides the system's")
        << Files{{"home:app.desktop", entry("Mine", "Hidden=true\n")}, {"sys:app.desktop", entry("System's")}}
        << QStringList();
    // A file that cannot even be parsed claims its id all the same, as the id comes from the path
    // and not from the content.
    QTest::newRow("a damaged entry hides the system's")
        << Files{{"home:app.desktop", QByteArray("garbage")}, {"sys:app.desktop", entry("System's")}}
        << QStringList();
    // kde/app.desktop in the system folder has the id kde-app.desktop and so collides with the
    // user's flat file. kde/other.desktop becomes kde-other.desktop, which is taken by nothing
    // else.
    QTest::newRow("a subfolder's name joins the id with -")
        << Files{{"home:kde-app.desktop", entry("Mine")}, {"sys:kde/app.desktop", entry("System's")},
                 {"sys:kde/other.desktop", entry("Other")}}
        << QStringList{"Mine@home:kde-app.desktop", "Other@sys:kde/other.desktop"};
    // The test puts sys before late in XDG_DATA_DIRS. app.desktop therefore comes from sys, while
    // only.desktop, found just in late, is still listed.
    QTest::newRow("the order of XDG_DATA_DIRS counts")
        << Files{{"sys:app.desktop", entry("Local")}, {"late:app.desktop", entry("Late")},
                 {"late:only.desktop", entry("Only")}}
        << QStringList{"Local@sys:app.desktop", "Only@late:only.desktop"};
    // The ending is compared without regard to letter case, so APP.DESKTOP counts, but it has to
    // be the last one: app.desktop.bak does not.
    QTest::newRow("other endings are no entries")
        << Files{{"home:app.desktop.bak", entry("Backup")}, {"home:app.directory", entry("Dir")},
                 {"home:APP.DESKTOP", entry("Upper")}}
        << QStringList{"Upper@home:APP.DESKTOP"};
}

void TestProgramCatalog::earlierFolderHidesTheSameId()
{
    using Files = QList<QPair<QString, QByteArray>>;
    // The alias Files is needed because the comma inside QPair's template arguments would split
    // the argument of the QFETCH macro.
    QFETCH(Files, files);
    QFETCH(QStringList, listed);

    for (const auto &file : files) {
        // "sys:kde/app.desktop" gives the folder "sys" here, and the next line takes everything
        // after the colon as the path below its applications folder.
        const QString folder = file.first.section(QLatin1Char(':'), 0, 0);
        write(folder, file.first.section(QLatin1Char(':'), 1), file.second);
    }
    ScopedEnvironment environment;
    // list() is called without folders below, so the path through systemFolders() is tested as
    // well. The variables must be in place before that.
    environment.set("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
    environment.set("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath(QStringLiteral("sys")) + QLatin1Char(':')
                                                       + m_dir->filePath(QStringLiteral("late"))));
    QStringList found;
    for (const ProgramCatalog::Group &group : ProgramCatalog::list()) {
        for (const ProgramCatalog::Program &program : group.programs) {
            // Cutting off the test's folder and its slash leaves "home/applications/app.desktop".
            // With the middle replaced by a colon it reads "home:app.desktop", the same notation
            // the rows use.
            QString where = program.path.mid(m_dir->path().size() + 1);
            where.replace(QStringLiteral("/applications/"), QStringLiteral(":"));
            found << program.name + QLatin1Char('@') + where;
        }
    }
    // Only which files are listed matters here, not their order. The rows give their expected
    // entries in sorted order, so a new row must do so too.
    found.sort();
    QCOMPARE(found, listed);
}

void TestProgramCatalog::hostileFoldersNeverHang()
{
    // Without links or pipes the expected list would be wrong, so the test is skipped before it
    // writes anything.
    for (OddEntries::Kind kind : {OddEntries::Kind::SymbolicLink, OddEntries::Kind::NamedPipe}) {
        if (!OddEntries::unavailable(kind).isEmpty())
            QSKIP(qPrintable(OddEntries::unavailable(kind)));
    }
    const QString root = applications(QStringLiteral("home"));
    write(QStringLiteral("home"), QStringLiteral("a/b/deep.desktop"), entry("Deep"));
    QString nested = QStringLiteral("n");
    // In round 1 the file is n/level1.desktop, in round 2 n/n/level2.desktop, so level k lies k
    // folders below the root. The last round writes one file just beyond MaxDepth, which must not
    // be listed.
    for (int depth = 1; depth <= ProgramCatalog::MaxDepth + 1; ++depth) {
        write(QStringLiteral("home"), nested + QStringLiteral("/level%1.desktop").arg(depth),
              entry(QByteArray("Level ") + QByteArray::number(depth)));
        nested += QStringLiteral("/n");
    }
    // Links back up, to itself, around in a circle and to nowhere.
    QVERIFY(OddEntries::makeSymbolicLink(root, root + QStringLiteral("/a/up")));
    // The first argument is the link's target, the second the link itself. This link and the two
    // of the ring can never be resolved to a file or folder.
    QVERIFY(OddEntries::makeSymbolicLink(root + QStringLiteral("/self"), root + QStringLiteral("/self")));
    QVERIFY(OddEntries::makeSymbolicLink(root + QStringLiteral("/ring2"), root + QStringLiteral("/ring1")));
    QVERIFY(OddEntries::makeSymbolicLink(root + QStringLiteral("/ring1"), root + QStringLiteral("/ring2")));
    // The name has the right ending, so it passes a check by name. What must rule it out is that
    // its target does not exist.
    QVERIFY(OddEntries::makeSymbolicLink(root + QStringLiteral("/gone"), root + QStringLiteral("/dangling.desktop")));
    // A link to an entry is an entry of its own id; a pipe is none.
    QVERIFY(OddEntries::makeSymbolicLink(root + QStringLiteral("/a/b/deep.desktop"),
                                         root + QStringLiteral("/linked.desktop")));
    // Opening a pipe for reading blocks until something opens it for writing, and here nothing
    // does. The type must be checked before the file is opened.
    const QString pipe = root + QStringLiteral("/pipe.desktop");
    QVERIFY(OddEntries::makeNamedPipe(pipe));
    // This pipe lacks the entry ending and stands where a subfolder could, so it catches a walk
    // that opens names without asking what they are.
    QVERIFY(OddEntries::makeNamedPipe(root + QStringLiteral("/a/pipe-folder")));
    // A folder named like an entry is neither read nor entered.
    write(QStringLiteral("home"), QStringLiteral("folder.desktop/inside.desktop"), entry("Inside"));

    // Declared outside the block so that the names can be compared after the watchdog is gone.
    QStringList names;
    {
        // It must exist before the listing starts and is told both pipes, the places where reading
        // could get stuck.
        HangWatchdog watchdog(20, {pipe, root + QStringLiteral("/a/pipe-folder")});
        names = namesOf(listHome());
        QVERIFY2(!watchdog.fired(), "listing waited on a pipe");
    }
    // The link a/up leads back to the root. Had it been followed, deep.desktop would appear again
    // under longer ids and there would be more than two.
    QStringList expected{"Deep", "Deep"}; // a-b-deep.desktop and linked.desktop
    for (int depth = 1; depth <= ProgramCatalog::MaxDepth; ++depth)
        expected << QStringLiteral("Level %1").arg(depth);
    // Both lists are sorted as plain text, where "Level 10" comes before "Level 2". That does no
    // harm as long as both are sorted the same way.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

void TestProgramCatalog::thousandsOfEntries()
{
    // Keep this even: the loops and sizes below count on two groups of Count / 2 programs each.
    constexpr int Count = 3000;
    // The files are spread over seven subfolders, f0 to f6, and alternate between two categories.
    // Neighbours in a folder's order are therefore not neighbours in the result.
    for (int i = 0; i < Count; ++i)
        write(QStringLiteral("home"), QStringLiteral("f%1/e%2.desktop").arg(i % 7).arg(i),
              entry("Entry " + QByteArray::number(i), i % 2 ? "Categories=Game;\n" : "Categories=Office;\n"));
    const QList<ProgramCatalog::Group> groups = listHome();
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(0).name, QStringLiteral("Büro"));
    QCOMPARE(groups.at(0).programs.size(), Count / 2);
    QCOMPARE(groups.at(1).programs.size(), Count / 2);
    // Each group whole in German order, numbers in names counted as
    // numbers, however the groups were shared among the threads.
    for (int g = 0; g < 2; ++g) {
        // Büro holds the even numbers and the second group the odd ones: for k = 5 the names are
        // "Entry 10" and "Entry 11". Plain text order would put "Entry 10" before "Entry 2" and
        // fail at k = 1.
        for (int k = 0; k < Count / 2; ++k)
            QCOMPARE(groups.at(g).programs.at(k).name, QStringLiteral("Entry %1").arg(2 * k + (g == 0 ? 0 : 1)));
    }
}

// Many entries are read and judged on several threads at once: what is
// listed is what reading them one by one and asking GIO about each gives,
// and entries of the same name stand in the order of their files.
void TestProgramCatalog::manyEntriesListedAsOneByOne()
{
    QStringList paths;
    // The divisors are coprime, so the properties mix in all combinations. Entry 7 is a usable
    // "Gleich" in Spiele, 14 one in Büro, 21 is kept out of menus and 35 lacks its TryExec
    // program.
    for (int i = 0; i < 400; ++i) {
        QByteArray more = i % 2 ? "Categories=Game;\n" : "Categories=Office;\n";
        if (i % 3 == 0)
            more += "NoDisplay=true\n";
        if (i % 5 == 0)
            more += "TryExec=zerivurad-not-installed\n";
        if (i % 7 == 0)
            more += "Name[de]=Gleich\n";
        // Three digits with leading zeros, as in e007.desktop, make the text order of the paths
        // equal to the order of i. `expected` is filled in that order and compared with a sorted
        // list.
        paths << write(QStringLiteral("home"), QStringLiteral("e%1.desktop").arg(i, 3, 10, QLatin1Char('0')),
                       entry("Programm " + QByteArray::number(i), more));
    }
    QStringList expected;
    // Those named alike: first Büro's (even numbers), then Spiele's.
    QStringList sameNamed[2];
    for (int i = 0; i < paths.size(); ++i) {
        // This is the slow reference way: read one file, then ask the launcher about it. An entry
        // belongs in the list only when both refusals are empty.
        const DesktopEntry read = DesktopEntry::read(paths.at(i));
        if (!read.refusal().isEmpty() || !DesktopEntryLauncher::refusal(paths.at(i)).isEmpty())
            continue;
        expected << paths.at(i);
        // i still is the entry's own number, because paths has one item for each i and refused
        // ones are skipped without renumbering. Its parity therefore tells the group.
        if (read.name() == QLatin1String("Gleich"))
            sameNamed[i % 2] << paths.at(i);
    }
    // The shared name comes from Name[de] and shows up only with a German locale. Without this
    // check the order comparison below could pass on two empty lists.
    QVERIFY(!sameNamed[0].isEmpty() && !sameNamed[1].isEmpty());

    QStringList listed;
    QStringList listedSameNamed;
    for (const ProgramCatalog::Group &group : listHome()) {
        for (const ProgramCatalog::Program &program : group.programs) {
            listed << program.path;
            if (program.name == QLatin1String("Gleich"))
                listedSameNamed << program.path;
        }
    }
    // Büro's files come before Spiele's, each in file order. Threads finishing in a different
    // order must not show in programs that the sorting by name cannot tell apart.
    QCOMPARE(listedSameNamed, sameNamed[0] + sameNamed[1]);
    // Sorting is right only now: the order of equal names has been compared, and what remains is
    // whether the same files are listed.
    listed.sort();
    QCOMPARE(listed, expected);
}

void TestProgramCatalog::listingStopsAtItsBudget_data()
{
    QTest::addColumn<int>("home");     // entries in the user's folder
    QTest::addColumn<int>("system");   // entries in a system folder
    QTest::addColumn<int>("maxFiles");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("cut");
    // 10 + 10 = 20 files stay under the budget of 30, so all are listed and nothing is cut.
    QTest::newRow("fewer") << 10 << 10 << 30 << 20 << false;
    // Exactly 30 files use up the budget without leaving one out. The listing must not claim a cut
    // merely because the budget is spent.
    QTest::newRow("as many") << 10 << 20 << 30 << 30 << false;
    // The system folder gets no file and is not created by this row, so the listing also has to
    // cope with a folder that does not exist.
    QTest::newRow("more in one folder") << 40 << 0 << 30 << 30 << true;
    // The budget is the listing's, not each folder's.
    QTest::newRow("more in both") << 20 << 20 << 30 << 30 << true;
}

// A listing reads no more files than its budget and says when it left some
// out; the counter of a dialog counts the files read.
void TestProgramCatalog::listingStopsAtItsBudget()
{
    QFETCH(int, home);
    QFETCH(int, system);
    QFETCH(int, maxFiles);
    QFETCH(int, listed);
    QFETCH(bool, cut);
    // The prefixes h and s keep the ids of the two folders apart. With equal ids one entry would
    // hide another and the counts would no longer be a matter of the budget alone.
    for (int i = 0; i < home; ++i)
        write(QStringLiteral("home"), QStringLiteral("h%1.desktop").arg(i), entry("H" + QByteArray::number(i)));
    for (int i = 0; i < system; ++i)
        write(QStringLiteral("sys"), QStringLiteral("s%1.desktop").arg(i), entry("S" + QByteArray::number(i)));
    // Handed over by pointer, so it has to outlive the call. It is read again at the end.
    ProgramCatalog::Progress progress;
    const ProgramCatalog::Listing listing = ProgramCatalog::read(
        {applications(QStringLiteral("home")), applications(QStringLiteral("sys"))}, &progress, maxFiles);
    QCOMPARE(namesOf(listing.groups).size(), listed);
    QCOMPARE(listing.cut, cut);
    // Each entry written here is usable, so files read and programs listed are the same number. In
    // the "more in one folder" row the counter stops at 30, not 40.
    QCOMPARE(progress.read.load(), listed);
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestProgramCatalog)
#include "tst_programcatalog.moc"
