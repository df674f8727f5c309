/*
 * Checks which file a tab stands for when the Path value in main.ini is stale, spelt otherwise or
 * names another folder, and what the functions that read, write, move, remove and reset do with
 * it. The tests play with two real folders, the working directory of the fixture and a second one
 * in the role of the old place, plus the path of a folder that no longer exists. Rows write these
 * as placeholders, which expand turns into paths once init has made the folders. Tab files carry
 * an entry naming their folder, so a test can tell two files of the same name apart. Snapshots
 * taken before and after a call show whether a file in either folder was touched.
 */
#include "inifile.h"
#include "inistore.h"
#include "launchersettings.h"
#include "workdirtestcase.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace IniStore;

// The types used as columns have to be declared before the first addColumn or QFETCH that names
// them.
Q_DECLARE_METATYPE(IniStore::Tab::Reason)

// What a file holds and when it was written, for every file below a folder.
using Snapshot = QMap<QString, std::pair<QByteArray, QDateTime>>;
// One reading of main.ini, as the window or the start makes it.
using Reading = std::function<void(const QString &mainIni)>;
// One writer of main.ini; returns whether it says it wrote.
using Writer = std::function<bool(const QString &mainIni)>;
// Reading and Writer differ in what they return, so they are two types; with equal signatures the
// second declaration would be a redefinition of the first.
Q_DECLARE_METATYPE(Reading)
Q_DECLARE_METATYPE(Writer)

// Which file a tab is when main.ini's folder moved, was copied, or names a
// file kept elsewhere; that reading writes nothing, and that the writers of
// main.ini bring stale Path values in line.
class TestTabFileRules : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void tabIsTheResolvedFile_data();
    void tabIsTheResolvedFile();
    void readingWritesNothing_data();
    void readingWritesNothing();
    void writersBringStalePathsInLine_data();
    void writersBringStalePathsInLine();
    void windowSizeChangesOnlyStalePaths();
    void restoredTabsGetTheirFilesHere();
    void tabFilesMoveAndGoOnlyInTheFolder_data();
    void tabFilesMoveAndGoOnlyInTheFolder();
    void renamedTabKeepsAFileOfAnotherName_data();
    void renamedTabKeepsAFileOfAnotherName();
    void resettableFilesOfAMovedFolder();
    void handEditedValueIsTheEntryItSpells_data();
    void handEditedValueIsTheEntryItSpells();

private:
    // "{work}", "{old}", "{gone}" (a folder that was there and went) and
    // "{rel}" (the old folder as seen from the working directory) in
    // `text`; "\\" after a name ("{old\\}") spells it with backslashes.
    QString expand(const QString &text) const;
    // A tab file holding one entry that says where it lies.
    QString makeTabFile(const QString &folderLabel, const QString &folder, const QString &name) const;
    // The state of the files in both folders, for comparing before and after a call; a new, lost,
    // rewritten or merely re-dated file makes two snapshots differ.
    Snapshot snapshot() const;

    // Stands for the folder main.ini came from. It is made anew for each test and deleted with its
    // contents in cleanup, so no test finds files of another there.
    std::unique_ptr<QTemporaryDir> m_old;
    QString m_gone;
};

void TestTabFileRules::init()
{
    WorkDirTestCase::init();
    m_old = std::make_unique<QTemporaryDir>();
    QVERIFY(m_old->isValid());
    // Made for real and then destroyed at the end of init, which gives a path that is well formed
    // for the platform, surely existed, and is gone when the test runs.
    QTemporaryDir gone;
    QVERIFY(gone.isValid());
    m_gone = QDir(gone.path()).absolutePath(); // removed with `gone`
}

void TestTabFileRules::cleanup()
{
    m_old.reset();
    WorkDirTestCase::cleanup();
}

QString TestTabFileRules::expand(const QString &text) const
{
    const auto backslashed = [](QString path) { return path.replace('/', '\\'); };
    const QString work = m_dir->path();
    // Absolute, because the expected paths are compared as text with what the code under test
    // returns.
    const QString old = QDir(m_old->path()).absolutePath();
    const QString rel = QDir(work).relativeFilePath(old);
    QString result = text;
    // The backslash forms are separate placeholders, so the order of the replacements doesn't
    // matter. With the old folder at /tmp/a, "{old\\}\\Tools.ini" becomes \tmp\a\Tools.ini, while
    // "{old}/Tools.ini" becomes /tmp/a/Tools.ini.
    result.replace("{work\\}", backslashed(work));
    result.replace("{old\\}", backslashed(old));
    result.replace("{rel\\}", backslashed(rel));
    result.replace("{work}", work);
    result.replace("{old}", old);
    result.replace("{gone}", m_gone);
    return result;
}

QString TestTabFileRules::makeTabFile(const QString &folderLabel, const QString &folder, const QString &name) const
{
    const QString path = folder + '/' + name;
    // A name that ends in a slash makes a folder instead of a file, for the rows where a folder
    // lies in the place of a tab file.
    if (name.endsWith('/')) {
        QDir().mkpath(path);
        return path;
    }
    QFile file(path);
    // The name of the entry is label and file name: "alt" with Kept.ini gives 01=alt:Kept.ini|p||.
    // Reading the entries back thus tells which of two files with the same name was opened.
    if (file.open(QIODevice::WriteOnly))
        file.write("[Tab]\n01=" + (folderLabel + ':' + name).toUtf8() + "|p||\n");
    return path;
}

Snapshot TestTabFileRules::snapshot() const
{
    Snapshot files;
    for (const QString &folder : {m_dir->path(), m_old->path()}) {
        // Hidden and system files count as well, so that a helper file left behind by a write is
        // noticed. Folders are not recorded; a test that cares about one has to look for it
        // itself.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The time is kept beside the bytes because a file rewritten with the same content
            // would otherwise look untouched.
            files.insert(path, {WorkDirFixture::readFile(path), QFileInfo(path).lastModified()});
        }
    }
    return files;
}

void TestTabFileRules::tabIsTheResolvedFile_data()
{
    // Null and empty are different rows: a null value leaves out the whole [Path] group, an empty
    // one writes "Tools=".
    QTest::addColumn<QString>("stored"); // Path value of tab "Tools"; null: no Path key
    QTest::addColumn<QStringList>("here");
    QTest::addColumn<QStringList>("old");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Tab::Reason>("reason");

    const QStringList tools{"Tools.ini"};
    const QStringList none;
    const Tab::Reason own = Tab::Reason::None;
    const Tab::Reason kept = Tab::Reason::KeptElsewhere;
    // Where the stored value has a usable tab file name, that name is looked for in the folder of
    // main.ini first. A file of that name elsewhere counts only when there is none here, and when
    // neither is there, the answer is the place here.
    QTest::newRow("Path names the folder's own file") << "{work}/Tools.ini" << tools << none << "{work}/Tools.ini" << own;
    QTest::newRow("own file, relative") << "Tools.ini" << tools << none << "{work}/Tools.ini" << own;
    QTest::newRow("own file, backslashes") << "{work\\}\\Tools.ini" << tools << none << "{work}/Tools.ini" << own;
    QTest::newRow("moved stick: its mount point gone")
        << "{gone}/Tools.ini" << tools << none << "{work}/Tools.ini" << own;
    QTest::newRow("moved stick: a drive letter of Windows")
        << "Q:\\Zerivurad\\Tools.ini" << tools << none << "{work}/Tools.ini" << own;
    // Both folders hold Tools.ini and the one here wins; otherwise a copied folder would go on
    // editing the files of the folder it was copied from.
    QTest::newRow("copied folder: the old one still there")
        << "{old}/Tools.ini" << tools << tools << "{work}/Tools.ini" << own;
    QTest::newRow("copied folder, Path with backslashes")
        << "{old\\}\\Tools.ini" << tools << tools << "{work}/Tools.ini" << own;
    QTest::newRow("Other.ini here") << "{work}/Other.ini" << QStringList{"Tools.ini", "Other.ini"} << none
                                    << "{work}/Other.ini" << own;
    // Only the folder is replaced, the name in the value stays: the tab "Tools" is Other.ini here,
    // not Tools.ini, although Tools.ini exists.
    QTest::newRow("Other.ini of a folder gone, not here yet")
        << "{gone}/Other.ini" << tools << none << "{work}/Other.ini" << own;
    // Kept.ini is missing here and present there, so the old path is kept and the tab becomes
    // read-only.
    QTest::newRow("kept elsewhere") << "{old}/Kept.ini" << tools << QStringList{"Kept.ini"} << "{old}/Kept.ini"
                                    << kept;
    QTest::newRow("kept elsewhere, backslashes")
        << "{old\\}\\Kept.ini" << none << QStringList{"Kept.ini"} << "{old}/Kept.ini" << kept;
    QTest::newRow("kept elsewhere, relative with backslashes")
        << "{rel\\}\\Kept.ini" << none << QStringList{"Kept.ini"} << "{old}/Kept.ini" << kept;
    // A folder in the place of the file doesn't make the value stale: the path stays the one
    // elsewhere, but the reason is NotRegular and no entries are shown.
    QTest::newRow("kept elsewhere, a folder in its place")
        << "{old}/Kept.ini" << none << QStringList{"Kept.ini/"} << "{old}/Kept.ini" << Tab::Reason::NotRegular;
    QTest::newRow("Path missing") << QString() << tools << none << "{work}/Tools.ini" << own;
    QTest::newRow("Path empty") << "" << none << none << "{work}/Tools.ini" << own;
    // From here on come values that can't name a tab file: main.ini itself, another extension, a
    // reserved device name. They are dropped whole and the tab falls back to its own name,
    // Tools.ini, even where the named file exists.
    QTest::newRow("Path names main.ini") << "{work}/main.ini" << none << none << "{work}/Tools.ini" << own;
    QTest::newRow("Path names a main.ini elsewhere")
        << "{old}/main.ini" << none << QStringList{"main.ini"} << "{work}/Tools.ini" << own;
    QTest::newRow("Path names a .txt file elsewhere")
        << "{old}/notes.txt" << none << QStringList{"notes.txt"} << "{work}/Tools.ini" << own;
    QTest::newRow("Path names a reserved name") << "{old}/CON.ini" << none << none << "{work}/Tools.ini" << own;
    // The value leads out of the folder, but nothing lies there, so the name x.ini is taken as a
    // file here.
    QTest::newRow("..\\x.ini, not there") << "..\\x.ini" << none << none << "{work}/x.ini" << own;
}

void TestTabFileRules::tabIsTheResolvedFile()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, here);
    QFETCH(QStringList, old);
    QFETCH(QString, expected);
    QFETCH(Tab::Reason, reason);
    // The row rests on x.ini being absent from the parent folder, which the test doesn't own; a
    // file there would make the expectation wrong.
    if (stored.startsWith(".."))
        QVERIFY2(!QFileInfo::exists(m_dir->filePath("../x.ini")), "a file beside the working directory");

    for (const QString &name : here)
        makeTabFile("hier", m_dir->path(), name);
    for (const QString &name : old)
        makeTabFile("alt", m_old->path(), name);
    QByteArray text = "[TabControl]\n01=Tools\n";
    if (!stored.isNull())
        text += "[Path]\nTools=" + expand(stored).toUtf8() + "\n";
    m_dir->touch("main.ini", text);
    // Taken after the set-up and before the first reading, so whatever differs at the end was done
    // by the functions under test.
    const Snapshot before = snapshot();

    bool keptElsewhere = false;
    QCOMPARE(resolveTabFile(m_dir->path(), "Tools", expand(stored), &keptElsewhere), expand(expected));
    // The flag says only that the path lies elsewhere, so it is set for a folder found there too.
    QCOMPARE(keptElsewhere, reason == Tab::Reason::KeptElsewhere || reason == Tab::Reason::NotRegular);

    const QList<Tab> listed = tabs(mainIniPath());
    QCOMPARE(listed.size(), 1);
    // tabs has to reach the same file from main.ini as resolveTabFile did from the bare value.
    QCOMPARE(listed.at(0).file, expand(expected));
    QCOMPARE(listed.at(0).reason, reason);
    // Any reason but None makes a tab read-only, yet a file kept elsewhere still shows its
    // entries; only NotRegular hides them.
    QCOMPARE(listed.at(0).readOnly, reason != Tab::Reason::None);
    QCOMPARE(listed.at(0).showsEntries(), reason != Tab::Reason::NotRegular);
    const std::optional<Tab> named = tab(mainIniPath(), "Tools");
    QVERIFY(named);
    QCOMPARE(named->file, listed.at(0).file);
    QCOMPARE(named->reason, reason);
    QVERIFY(!tab(mainIniPath(), "tools")); // exactly as listed

    // Its entries are those of that file, wherever it lies.
    QList<Entry> entries;
    const QString fileName = QFileInfo(expand(expected)).fileName();
    // The expected entry follows from the folder in "expected" and the files the row made. For the
    // copied folder that is "hier:Tools.ini", although alt:Tools.ini exists too. A file that was
    // never made leaves the list empty, and shownEntries has to agree.
    if (expected.startsWith("{work}") && here.contains(fileName))
        entries << Entry{"hier:" + fileName, "p", "", ""};
    if (expected.startsWith("{old}") && old.contains(fileName))
        entries << Entry{"alt:" + fileName, "p", "", ""};
    if (listed.at(0).showsEntries())
        QCOMPARE(shownEntries(listed.at(0).file), entries);

    // Reading changed nothing, here or in the old folder.
    QCOMPARE(snapshot(), before);
}

void TestTabFileRules::readingWritesNothing_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::newRow("tabs") << Reading([](const QString &main) { tabs(main); });
    QTest::newRow("shownTabs") << Reading([](const QString &main) { shownTabs(main); });
    QTest::newRow("startView") << Reading([](const QString &main) { startView(main); });
    QTest::newRow("tab") << Reading([](const QString &main) { tab(main, "Alt"); });
    // main.ini exists already when this runs, so the function that would make the first one has
    // nothing to do.
    QTest::newRow("the start's first main.ini") << Reading([](const QString &main) { ensureMainIni(main); });
    QTest::newRow("prunableTabFiles") << Reading([](const QString &main) { prunableTabFiles(main); });
    QTest::newRow("resettableTabFiles") << Reading([](const QString &main) { resettableTabFiles(main, {}); });
    QTest::newRow("settings") << Reading([](const QString &main) { launcherSettings(main); });
}

// A start reads main.ini many times: none of them writes, however stale its
// Path values are.
void TestTabFileRules::readingWritesNothing()
{
    QFETCH(Reading, reading);
    makeTabFile("hier", m_dir->path(), "Alt.ini");
    makeTabFile("hier", m_dir->path(), "Kopie.ini");
    makeTabFile("alt", m_old->path(), "Kopie.ini");
    // Three values a writer might want to touch: a folder that is gone, a copy whose original
    // still exists, and an empty Path.
    m_dir->touch("main.ini", expand("[TabControl]\n01=Alt\n02=Kopie\n03=Ohne\n[Path]\nAlt={gone}/Alt.ini\n"
                                    "Kopie={old}/Kopie.ini\nOhne=\n")
                                 .toUtf8());
    const Snapshot before = snapshot();
    reading(mainIniPath());
    QCOMPARE(snapshot(), before);
    // A lock file would mean that a reading had gone the way of a writer and left its trace.
    QVERIFY(!QFileInfo::exists(mainIniPath() + ".lock"));
}

void TestTabFileRules::writersBringStalePathsInLine_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("renamed"); // the tab "Hier" after the writer, empty when it went

    // Brings the writers that return an Outcome to the bool of the others; any outcome but Done
    // fails the test.
    const auto done = [](Outcome outcome) { return outcome == Outcome::Done; };
    QTest::newRow("writeWindowSize") << Writer([](const QString &main) {
        return writeWindowSize(main, QSize(900, 500));
    }) << "Hier";
    QTest::newRow("writeLauncherSettings") << Writer([](const QString &main) {
        return writeLauncherSettings(main, LauncherSettings());
    }) << "Hier";
    QTest::newRow("insertTabs") << Writer([done](const QString &main) {
        return done(insertTabs(main, 1, {"Neu"}));
    }) << "Hier";
    QTest::newRow("insertTab") << Writer([done](const QString &main) {
        return done(insertTab(main, 2, "Neu", tabFilePath("Neu")));
    }) << "Hier";
    // renameTab changes main.ini alone and is told the new file, so Hiesig.ini is named in Path
    // although no such file exists; the comparison of the tab files at the end depends on that.
    QTest::newRow("renameTab") << Writer([done](const QString &main) {
        return done(renameTab(main, "Hier", "Hiesig", renamedTabFile(tabFilePath("Hier"), "Hier", "Hiesig")));
    }) << "Hiesig";
    QTest::newRow("removeTabs") << Writer([done](const QString &main) { return done(removeTabs(main, {"Hier"})); })
                                << "";
    // Names three of the eight tabs. The expectations are the same as for the other writers, so
    // the Path values of the tabs left out must survive.
    QTest::newRow("writeTabOrder") << Writer([done](const QString &main) {
        return done(writeTabOrder(main, {"Kopie", "Alt", "Hier"}));
    }) << "Hier";
}

// Each writer of main.ini writes the Path of a tab that names another file
// than the one the tab is as that file, and leaves every other Path alone:
// one that names the tab's file however spelt, one kept elsewhere, one of
// no tab; a tab without a Path gets none.
void TestTabFileRules::writersBringStalePathsInLine()
{
    QFETCH(Writer, writer);
    QFETCH(QString, renamed);

    for (const QString &name : {"Hier.ini", "Alt.ini", "Kopie.ini", "Strich.ini", "Rel.ini"})
        makeTabFile("hier", m_dir->path(), name);
    makeTabFile("alt", m_old->path(), "Kopie.ini");
    makeTabFile("alt", m_old->path(), "Fremd.ini");
    // Alt (folder gone), Kopie (a file of that name is here) and Haupt (names main.ini) are stale.
    // Hier, Strich and Rel name their own file in three spellings, Fremd lies elsewhere, and
    // Verwaist belongs to no tab.
    const QMap<QString, QString> stored{
        {"Hier", expand("{work}/Hier.ini")},        {"Alt", expand("{gone}/Alt.ini")},
        {"Kopie", expand("{old}/Kopie.ini")},       {"Fremd", expand("{old}/Fremd.ini")},
        {"Strich", expand("{work\\}\\Strich.ini")}, {"Rel", "Rel.ini"},
        {"Verwaist", expand("{gone}/Verwaist.ini")}, {"Haupt", expand("{work}/main.ini")},
    };
    // Ohne is a tab without a Path line, and Verwaist is left out of [TabControl] on purpose.
    QByteArray text = "; von Hand\n[TabControl]\n01=Hier\n02=Alt\n03=Kopie\n04=Fremd\n05=Strich\n06=Rel\n"
                      "07=Ohne\n08=Haupt\n[Path]\n";
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    text += "[Fremdgruppe]\nx=1\n";
    m_dir->touch("main.ini", text);
    const Snapshot old = snapshot();

    QVERIFY(writer(mainIniPath()));

    // Starts from the stored values and changes the three stale ones, so an untouched value is
    // compared in its original spelling, backslashes and relative form included.
    QMap<QString, QString> expected = stored;
    expected["Alt"] = tabFilePath("Alt");
    expected["Kopie"] = tabFilePath("Kopie");
    expected["Haupt"] = tabFilePath("Haupt");
    // Hier is taken out and put back under the name it has after the writer; where the tab was
    // removed, its Path has to be gone too.
    expected.remove("Hier");
    if (!renamed.isEmpty())
        expected[renamed] = tabFilePath(renamed);
    // True for the two inserting writers, whose new tab gets a Path of its own.
    if (tabNames(mainIniPath()).contains("Neu"))
        expected["Neu"] = tabFilePath("Neu");
    // Opened for reading, so that the check itself doesn't change the file.
    const IniFile main(mainIniPath(), IniFile::Access::Read);
    QMap<QString, QString> paths;
    for (const QString &key : main.orderedKeys("Path"))
        paths.insert(key, main.text("Path/" + key));
    QCOMPARE(paths, expected);
    // Ohne's tab resolves to a file without a Path, so a writer has no reason to add one.
    QVERIFY(!main.contains("Path/Ohne"));
    QCOMPARE(main.text("Fremdgruppe/x"), QStringLiteral("1"));
    QVERIFY(WorkDirFixture::readFile(mainIniPath()).startsWith("; von Hand\n"));
    // No tab file moved or changed, nor anything in the old folder.
    Snapshot files = snapshot();
    Snapshot filesBefore = old;
    // main.ini is meant to change and is left out on both sides; what remains also shows a file
    // that a writer left behind.
    files.remove(mainIniPath());
    filesBefore.remove(mainIniPath());
    QCOMPARE(files, filesBefore);
}

// Byte for byte: the stale Path lines change, the rest stays as it was typed.
void TestTabFileRules::windowSizeChangesOnlyStalePaths()
{
    makeTabFile("hier", m_dir->path(), "Kopie.ini");
    makeTabFile("alt", m_old->path(), "Kopie.ini");
    makeTabFile("alt", m_old->path(), "Fremd.ini");
    // The size in the file is already the one written below, so the stale Path lines are the only
    // reason for a byte to change. CR LF, blank lines and the comment are there to be kept.
    const QString text = "[TabControl]\r\n01=Alt\r\n02=Kopie\r\n03=Fremd\r\n04=Strich\r\n\r\n; Dateien\r\n[Path]\r\n"
                         "Alt={gone}/Alt.ini\r\nKopie={old}/Kopie.ini\r\nFremd={old}/Fremd.ini\r\n"
                         "Strich={work\\}\\Strich.ini\r\n\r\n[Size]\r\nwidth=900\r\nheight=500\r\n";
    m_dir->touch("main.ini", expand(text).toUtf8());
    const QByteArray oldKopie = WorkDirFixture::readFile(m_old->filePath("Kopie.ini"));

    QVERIFY(writeWindowSize(mainIniPath(), QSize(900, 500)));
    QString expected = text;
    // Replaced before expand runs, while the text still holds the placeholders; the paths put in
    // are complete and pass through expand unchanged.
    expected.replace("Alt={gone}/Alt.ini", "Alt=" + tabFilePath("Alt"));
    expected.replace("Kopie={old}/Kopie.ini", "Kopie=" + tabFilePath("Kopie"));
    QCOMPARE(QString::fromUtf8(WorkDirFixture::readFile(mainIniPath())), expand(expected));
    QCOMPARE(WorkDirFixture::readFile(m_old->filePath("Kopie.ini")), oldKopie);
    // Now in line: the next write changes nothing of it.
    const QByteArray written = WorkDirFixture::readFile(mainIniPath());
    // Shows that the correction settles: a value once written is no longer stale, or each closing
    // of the window would rewrite the file.
    QVERIFY(writeWindowSize(mainIniPath(), QSize(900, 500)));
    QCOMPARE(WorkDirFixture::readFile(mainIniPath()), written);
}

// The copy of main.ini a reset left names the files where they were then;
// after the folder moved, the tabs come back with their files here.
void TestTabFileRules::restoredTabsGetTheirFilesHere()
{
    makeTabFile("hier", m_dir->path(), "Meine.ini");
    const QString former = m_dir->touch("former.ini", expand("[TabControl]\n01=Meine\n02=Fremd\n[Path]\n"
                                                             "Meine={gone}/Meine.ini\nFremd={old}/Fremd.ini\n")
                                                          .toUtf8());
    makeTabFile("alt", m_old->path(), "Fremd.ini");
    // Puts the default tabs in place first, the state in which the former ones are asked for.
    QVERIFY(resetMainIni(mainIniPath()));
    QCOMPARE(restoreFormerTabs(mainIniPath(), former), Outcome::Done);
    const IniFile main(mainIniPath(), IniFile::Access::Read);
    // The folder of Meine is gone and Meine.ini lies here, so Path is written with the place here.
    QCOMPARE(main.text("Path/Meine"), tabFilePath("Meine"));
    // Fremd.ini exists only in the old folder, so its path is restored as it was.
    QCOMPARE(main.text("Path/Fremd"), m_old->filePath("Fremd.ini"));
    // Fremd is second as in the former file, so the restored tabs have kept their order.
    QCOMPARE(tabs(mainIniPath()).at(1).reason, Tab::Reason::KeptElsewhere);
}

void TestTabFileRules::tabFilesMoveAndGoOnlyInTheFolder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to"); // empty: removeTabFile(from)
    QTest::addColumn<bool>("done");

    // A file may be moved or removed when it is a regular tab file in the folder of main.ini; a
    // move also needs a free, usable name in that folder. The refused rows each break one of these
    // conditions.
    QTest::newRow("move a tab file") << "{work}/A.ini" << "{work}/Neu.ini" << true;
    QTest::newRow("remove a tab file") << "{work}/A.ini" << "" << true;
    QTest::newRow("move a file kept elsewhere here") << "{old}/Kept.ini" << "{work}/Kept.ini" << false;
    QTest::newRow("move a file kept elsewhere there") << "{old}/Kept.ini" << "{old}/Neu.ini" << false;
    QTest::newRow("remove a file kept elsewhere") << "{old}/Kept.ini" << "" << false;
    QTest::newRow("move out of the folder") << "{work}/A.ini" << "{old}/A.ini" << false;
    QTest::newRow("move onto another tab file") << "{work}/A.ini" << "{work}/B.ini" << false;
    QTest::newRow("move main.ini") << "{work}/main.ini" << "{work}/Neu.ini" << false;
    QTest::newRow("move onto main.ini") << "{work}/A.ini" << "{work}/main.ini" << false;
    QTest::newRow("remove main.ini") << "{work}/main.ini" << "" << false;
    QTest::newRow("move a folder") << "{work}/Ordner.ini" << "{work}/Neu.ini" << false;
    QTest::newRow("remove a folder") << "{work}/Ordner.ini" << "" << false;
    QTest::newRow("move a text file") << "{work}/notes.txt" << "{work}/Neu.ini" << false;
    QTest::newRow("move to a reserved name") << "{work}/A.ini" << "{work}/NUL.ini" << false;
}

void TestTabFileRules::tabFilesMoveAndGoOnlyInTheFolder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, done);
    m_dir->writeMainIni({"A", "B"});
    makeTabFile("hier", m_dir->path(), "A.ini");
    makeTabFile("hier", m_dir->path(), "B.ini");
    makeTabFile("hier", m_dir->path(), "notes.txt");
    // A folder with the name of a tab file: the extension alone must not be enough to move or
    // remove it.
    makeTabFile("hier", m_dir->path(), "Ordner.ini/");
    makeTabFile("alt", m_old->path(), "Kept.ini");
    const Snapshot before = snapshot();

    const bool moved = to.isEmpty() ? removeTabFile(expand(from)) : moveTabFile(expand(from), expand(to));
    QCOMPARE(moved, done);
    if (!done) {
        QCOMPARE(snapshot(), before);
        // The snapshot records files only, so the loss or move of the empty folder Ordner.ini
        // would show here and nowhere else.
        QVERIFY(QFileInfo::exists(expand(from)));
        return;
    }
    QVERIFY(!QFileInfo::exists(expand(from)));
    // The content comes from the snapshot, because the source no longer exists after the move.
    if (!to.isEmpty())
        QCOMPARE(WorkDirFixture::readFile(expand(to)), before.value(expand(from)).first);
}

void TestTabFileRules::renamedTabKeepsAFileOfAnotherName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // The file follows the tab's new name only when it is the tab's own, that is, both its name
    // and its folder match. Alt.ini in the old folder has the right name and still stays.
    QTest::newRow("its own file") << "{work}/Alt.ini" << "{work}/Neu.ini";
    // The "." in the path must not hide that this is the tab's own file, so spelling alone can't
    // decide.
    QTest::newRow("its own file, a path spelt otherwise") << "{work}/./Alt.ini" << "{work}/Neu.ini";
    QTest::newRow("another file here") << "{work}/Anders.ini" << "{work}/Anders.ini";
    QTest::newRow("a file kept elsewhere") << "{old}/Alt.ini" << "{old}/Alt.ini";
    QTest::newRow("none (a name that was no file name)") << "" << "{work}/Neu.ini";
}

void TestTabFileRules::renamedTabKeepsAFileOfAnotherName()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    // Asks only for the path; nothing exists yet and nothing is moved.
    QCOMPARE(renamedTabFile(expand(file), "Alt", "Neu"), expand(expected));

    // renameTab writes Path of the new name as the file it is given.
    makeTabFile("hier", m_dir->path(), "Anders.ini");
    makeTabFile("alt", m_old->path(), "Alt.ini");
    m_dir->writeMainIni({"Alt"});
    QCOMPARE(renameTab(mainIniPath(), "Alt", "Neu", expand(expected)), Outcome::Done);
    const IniFile main(mainIniPath(), IniFile::Access::Read);
    // The key of the old name has to go, or Path would keep a line that belongs to no tab.
    QCOMPARE(main.orderedKeys("Path"), QStringList{"Neu"});
    QCOMPARE(main.text("Path/Neu"), expand(expected));
    // Alt.ini was made in the old folder above so that its path counts as kept elsewhere when
    // read; without the file the tab would resolve to the folder here.
    QCOMPARE(tabs(mainIniPath()).at(0).file, expand(expected));
}

// A reset deletes the tab files of the folder as it is now, never those of
// the folder main.ini still names.
void TestTabFileRules::resettableFilesOfAMovedFolder()
{
    makeTabFile("hier", m_dir->path(), "Kopie.ini");
    makeTabFile("alt", m_old->path(), "Kopie.ini");
    makeTabFile("alt", m_old->path(), "Fremd.ini");
    // Kopie exists in both folders, Fremd only in the old one, and Strich in neither.
    m_dir->touch("main.ini", expand("[TabControl]\n01=Kopie\n02=Fremd\n03=Strich\n[Path]\nKopie={old}/Kopie.ini\n"
                                    "Fremd={old}/Fremd.ini\nStrich={work\\}\\Strich.ini\n")
                                 .toUtf8());
    // Kopie stands for the file here, and Strich is listed though its file doesn't exist. Fremd is
    // missing because its file is kept elsewhere.
    QStringList expected{tabFilePath("Kopie"), tabFilePath("Strich")};
    // The files of the default tabs belong to the list even though this main.ini names none of
    // them.
    for (const QString &name : defaultTabNames())
        expected << tabFilePath(name);
    // Both lists are sorted because the test asks for the right set of files, not for an order.
    expected.sort();
    QStringList files = resettableTabFiles(mainIniPath(), {});
    files.sort();
    QCOMPARE(files, expected);
}

void TestTabFileRules::handEditedValueIsTheEntryItSpells_data()
{
    QTest::addColumn<QString>("value"); // the second entry as typed
    QTest::addColumn<IniStore::Entry>("named");
    // Counted from 1; 0 means that the file doesn't hold the entry.
    QTest::addColumn<int>("position");

    // Missing fields read as empty ones, so "Editor|/x" equals the entry with empty third and
    // fourth fields, and "Editor" alone is an entry too.
    QTest::newRow("fields missing") << "Editor|/x" << Entry{"Editor", "/x", "", ""} << 2;
    QTest::newRow("no field but the name") << "Editor" << Entry{"Editor", "", "", ""} << 2;
    QTest::newRow("all four") << "Editor|/x|svc|/c" << Entry{"Editor", "/x", "svc", "/c"} << 2;
    QTest::newRow("another path") << "Editor|/x" << Entry{"Editor", "/y", "", ""} << 0;
    // A field that is filled in the entry but missing in the file makes them two different
    // entries, although name and path agree.
    QTest::newRow("a service more") << "Editor|/x" << Entry{"Editor", "/x", "svc", ""} << 0;
}

// An entry is the same while its four fields are, however the file spells
// it; what is not changed keeps its spelling.
void TestTabFileRules::handEditedValueIsTheEntryItSpells()
{
    QFETCH(QString, value);
    QFETCH(IniStore::Entry, named);
    QFETCH(int, position);
    // The typed line sits between two well-formed entries, which later serve as its neighbours
    // when it is removed.
    const QByteArray typed = "[Tab]\n01=Erstes|/1||\n02=" + value.toUtf8() + "\n03=Drittes|/3||\n";
    const QString file = m_dir->touch("T.ini", typed);

    // The position passed in is wrong on purpose: 1 is where "Erstes" lies, and the entry still
    // has to be found at 2.
    QCOMPARE(positionOf(file, {1, named}), position);
    // The same question asked of a list already read, this time with the right position.
    QCOMPARE(positionOf(entries(file), {2, named}), position);
    // Another entry changes: the typed line stays as it was.
    QCOMPARE(replaceEntry(file, {3, Entry{"Drittes", "/3", "", ""}}, Entry{"Drei", "/3", "", ""}), Outcome::Done);
    // The line ends on both sides make this a match of the whole line: "Editor|/x" must not have
    // become "Editor|/x||" when its neighbour was rewritten.
    QVERIFY(WorkDirFixture::readFile(file).contains("\n02=" + value.toUtf8() + "\n"));
    // Appending it again adds nothing while the file holds it.
    if (position != 0)
        QVERIFY(appendEntries(file, {named}).isEmpty());

    RemovedEntry removed;
    const Outcome outcome = removeEntry(file, {2, named}, &removed);
    // Where the second line isn't the entry named, removeEntry refuses with Changed, so a stale
    // view can't remove an entry it doesn't show.
    QCOMPARE(outcome, position != 0 ? Outcome::Done : Outcome::Changed);
    if (position == 0)
        return;
    QCOMPARE(removed.position, 2);
    QVERIFY(removed.entry == named);
    QVERIFY(removed.before && *removed.before == (Entry{"Erstes", "/1", "", ""}));
    // The neighbour is "Drei", not "Drittes", since it is the file's content at the time of the
    // removal that counts.
    QVERIFY(removed.after && *removed.after == (Entry{"Drei", "/3", "", ""}));
    // Three entries less the one removed; a duplicate added by appendEntries above would make it
    // three.
    QCOMPARE(entries(file).size(), 2);
}

// The class with Q_OBJECT is defined in this source, so the moc output has to be included behind
// it.
QTEST_GUILESS_MAIN(TestTabFileRules)
#include "tst_tabfilerules.moc"
