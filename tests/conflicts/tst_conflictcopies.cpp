// Conflict copies of sync clients: which names are copies of which file,
// which files of a real folder count, and taking over what only a copy
// holds (entries, tabs, starts) in the files' own rules.

#include "backups.h"
#include "conflictcopies.h"
#include "filenotices.h"
#include "inifile.h"
#include "inistore.h"
#include "oddentries.h"
#include "usehistory.h"
#include "workdirtestcase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace IniStore;

// Lets the client column of namesOfCopies_data() travel through a QVariant.
Q_DECLARE_METATYPE(ConflictCopies::Client)

namespace {
// The program path follows from the name, so "A" gives /bin/a. Equal names therefore give equal
// entries, and the merge tests can describe a whole tab by names alone.
QString valueOf(const QString &name)
{
    return joinEntry(name, QStringLiteral("/bin/") + name.toLower(), QString(), QString());
}

QStringList valuesOf(const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << valueOf(name);
    return values;
}

// Goes through the text form and splitEntry(), so the entries handed to a merge are parsed as if
// they came from a file.
QList<Entry> entriesOf(const QStringList &names)
{
    QList<Entry> list;
    for (const QString &name : names)
        list << splitEntry(valueOf(name));
    return list;
}

// Reads the file again on every call and so shows what was written, whereas namesOf() shows what a
// function returned.
QStringList namesIn(const QString &tabFile)
{
    QStringList names;
    for (const Entry &entry : entries(tabFile))
        names << entry.name;
    return names;
}

QStringList namesOf(const QList<Entry> &list)
{
    QStringList names;
    for (const Entry &entry : list)
        names << entry.name;
    return names;
}

// Gives "copy > original" with bare file names, which keeps the random path of the temporary
// folder out of the comparison.
QStringList copyNames(const QList<ConflictCopies::Copy> &copies)
{
    QStringList names;
    for (const ConflictCopies::Copy &copy : copies)
        names << QFileInfo(copy.path).fileName() + QStringLiteral(" > ") + QFileInfo(copy.original).fileName();
    return names;
}

// The names originalOf() may take for existing files. Alpha.ini beside Alpha-Beta.ini makes a
// hyphen ambiguous, and Gamma.ini is absent, which the OneDrive rows depend on.
const QStringList Known{QStringLiteral("main.ini"), QStringLiteral("Verlauf.ini"), QStringLiteral("Alpha.ini"),
                        QStringLiteral("Alpha-Beta.ini"), QStringLiteral("Büro.ini")};
} // namespace

// Notices gathered by FileNotices outlive a test function, so a test that provokes one takes it
// before it ends; otherwise a later count would include it.
class TestConflictCopies : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void namesOfCopies_data();
    void namesOfCopies();

    void copiesInTheFolder();
    void oddThingsAreNoCopies_data();
    void oddThingsAreNoCopies();

    void entriesOnlyInTheCopyKeepTheirPlaces_data();
    void entriesOnlyInTheCopyKeepTheirPlaces();
    void mergedEntriesGoBackOut();
    void tabsOnlyInTheCopyComeWithTheirFiles();
    void startsOfBothPcsAreCountedOnce();
    void keptAsideNeverReplaces();
};

void TestConflictCopies::namesOfCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original"); // empty: no copy
    // Compared only when there is a match. The rows without one still have to fill the column, and
    // their Dropbox has no meaning.
    QTest::addColumn<ConflictCopies::Client>("client");

    using C = ConflictCopies::Client;
    // The part from ".sync-conflict-" up to the extension is cut out: "Alpha" and ".ini" remain.
    // The device at the end may be missing, as in the next row.
    QTest::newRow("Syncthing") << "Alpha.sync-conflict-20261218-101010-ABCDEFG.ini" << "Alpha.ini" << C::Syncthing;
    QTest::newRow("Syncthing without device") << "main.sync-conflict-20261218-101010.ini" << "main.ini" << C::Syncthing;
    // a.b.ini is not in Known, so a name with a clear marker is recognised without a known
    // original; the unmarked OneDrive pattern is stricter.
    QTest::newRow("Syncthing, dots in the name") << "a.b.sync-conflict-20261218-101010-ABCDEFG.ini" << "a.b.ini"
                                                 << C::Syncthing;
    QTest::newRow("Dropbox") << "Alpha (conflicted copy 2026-12-18).ini" << "Alpha.ini" << C::Dropbox;
    QTest::newRow("Dropbox with user") << "Alpha (Jan's conflicted copy 2026-12-18).ini" << "Alpha.ini" << C::Dropbox;
    QTest::newRow("Dropbox, typographic apostrophe")
        << QString::fromUtf8("Alpha (Jan\u2019s conflicted copy 2026-12-18).ini") << "Alpha.ini" << C::Dropbox;
    // A number may follow the bracket, as here, or stand inside it, as in the next row; both are
    // dropped with the rest.
    QTest::newRow("Dropbox numbered") << "Alpha (Jan's conflicted copy 2026-12-18) (1).ini" << "Alpha.ini"
                                      << C::Dropbox;
    QTest::newRow("Dropbox numbered inside") << "Alpha (conflicted copy 2026-12-18 (2)).ini" << "Alpha.ini"
                                             << C::Dropbox;
    // The result keeps the spelling of the copy: alpha.ini, although Known holds Alpha.ini.
    QTest::newRow("Dropbox letter case") << "alpha (Case Conflict).ini" << "alpha.ini" << C::Dropbox;
    QTest::newRow("Dropbox letter case numbered") << "alpha (Case Conflict 1).ini" << "alpha.ini" << C::Dropbox;
    // Six digits of time after the date are what separates this from Dropbox's "(conflicted copy
    // 2026-12-18)"; the wording is otherwise the same.
    QTest::newRow("Nextcloud") << "Alpha (conflicted copy 2026-12-18 101010).ini" << "Alpha.ini" << C::Nextcloud;
    QTest::newRow("Nextcloud with user") << "Alpha (conflicted copy jan 2026-12-18 101010).ini" << "Alpha.ini"
                                         << C::Nextcloud;
    QTest::newRow("ownCloud, older") << "Verlauf_conflict-20261218-101010.ini" << "Verlauf.ini" << C::Nextcloud;
    QTest::newRow("Nextcloud letter case") << "alpha (case clash from 2026-12-18 101010).ini" << "alpha.ini"
                                           << C::Nextcloud;
    // Only the last bracket belongs to the client. Cutting at the first one would give Spiele.ini.
    QTest::newRow("name with brackets") << "Spiele (alt) (conflicted copy 2026-12-18).ini" << "Spiele (alt).ini"
                                        << C::Dropbox;
    QTest::newRow("umlauts") << QString::fromUtf8("Büro (conflicted copy 2026-12-18).ini")
                             << QString::fromUtf8("Büro.ini") << C::Dropbox;
    // OneDrive adds just a hyphen and the computer's name, so the part before it must be a known
    // file, and the part after it must look like a computer name.
    QTest::newRow("OneDrive") << "Alpha-PCNAME.ini" << "Alpha.ini" << C::OneDrive;
    // DESKTOP-AB12CD3 has a hyphen of its own and exactly 15 characters, the most a Windows
    // computer name of this kind can have.
    QTest::newRow("OneDrive, default computer name") << "main-DESKTOP-AB12CD3.ini" << "main.ini" << C::OneDrive;
    // Both Alpha.ini and Alpha-Beta.ini fit the beginning; the longer one has to win, or the
    // entries would be merged into the wrong tab.
    QTest::newRow("OneDrive, the longest known name") << "Alpha-Beta-PC1.ini" << "Alpha-Beta.ini" << C::OneDrive;
    QTest::newRow("OneDrive of Verlauf.ini") << "Verlauf-LAPTOP.ini" << "Verlauf.ini" << C::OneDrive;

    // Names that are no copies.
    QTest::newRow("the file itself") << "Alpha.ini" << "" << C::Dropbox;
    // A name that is itself in Known is never a copy, or a user's own tab would be offered for
    // merging into Alpha.
    QTest::newRow("a known tab that looks like OneDrive's") << "Alpha-Beta.ini" << "" << C::Dropbox;
    // The same form as Alpha-PCNAME.ini above; it fails only because Gamma.ini is not in Known.
    QTest::newRow("OneDrive of an unknown name") << "Gamma-PCNAME.ini" << "" << C::Dropbox;
    QTest::newRow("OneDrive, small letters") << "Alpha-alt.ini" << "" << C::Dropbox;
    // 16 letters, one more than a computer name may have.
    QTest::newRow("OneDrive, computer name too long") << "Alpha-ABCDEFGHIJKLMNOP.ini" << "" << C::Dropbox;
    QTest::newRow("OneDrive, blank in the name") << "Alpha-MY PC.ini" << "" << C::Dropbox;
    QTest::newRow("OneDrive, nothing after -") << "Alpha-.ini" << "" << C::Dropbox;
    QTest::newRow("other extension") << "Alpha (conflicted copy 2026-12-18).txt" << "" << C::Dropbox;
    // Seven digits instead of eight for the date.
    QTest::newRow("Syncthing, short date") << "Alpha.sync-conflict-2026121-101010-ABCDEFG.ini" << "" << C::Dropbox;
    QTest::newRow("Syncthing, small device") << "Alpha.sync-conflict-20261218-101010-abcdefg.ini" << ""
                                             << C::Dropbox;
    // Cutting the marker out would leave ".ini", a file without a name.
    QTest::newRow("Syncthing, nothing before") << ".sync-conflict-20261218-101010-ABCDEFG.ini" << "" << C::Dropbox;
    QTest::newRow("Dropbox, no date") << "Alpha (conflicted copy).ini" << "" << C::Dropbox;
    QTest::newRow("Dropbox, no blank") << "Alpha(conflicted copy 2026-12-18).ini" << "" << C::Dropbox;
    QTest::newRow("a copy made by hand") << "Alpha - Kopie.ini" << "" << C::Dropbox;
    // A number in brackets says nothing about a conflict; it counts only beside the client's own
    // words.
    QTest::newRow("a numbered copy") << "Alpha (2).ini" << "" << C::Dropbox;
    // Four digits are neither Nextcloud's six nor the bare date of Dropbox, so the name must not
    // fall back to a Dropbox match.
    QTest::newRow("Nextcloud, short time") << "Alpha (conflicted copy 2026-12-18 1010).ini" << "" << C::Dropbox;
    // A slash cannot be part of a file name, so a user part containing one is refused.
    QTest::newRow("Dropbox user with a folder") << "Alpha (a/b's conflicted copy 2026-12-18).ini" << ""
                                                << C::Dropbox;
}

void TestConflictCopies::namesOfCopies()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    QFETCH(ConflictCopies::Client, client);
    const std::optional<ConflictCopies::Match> match = ConflictCopies::originalOf(name, Known);
    // No match becomes an empty string, which equals the empty original of the rows without a
    // copy, so one comparison covers both outcomes.
    QCOMPARE(match ? match->original : QString(), original);
    if (match)
        QCOMPARE(match->client, client);
}

void TestConflictCopies::copiesInTheFolder()
{
    m_dir->writeMainIni({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    m_dir->writeTab(QStringLiteral("Alpha"), valuesOf({"A1"}));
    // Every file gets the same valid content, so what is found or left out below depends on the
    // names alone.
    const QByteArray tab = "[Tab]\n01=X|/x||\n";
    m_dir->touch(QStringLiteral("Alpha (conflicted copy 2026-12-18).ini"), tab);
    // Beta has no file yet; a copy of it counts all the same.
    m_dir->touch(QStringLiteral("Beta.sync-conflict-20261218-101010-ABCDEFG.ini"), tab);
    m_dir->touch(QStringLiteral("main (conflicted copy 2026-12-18 101010).ini"), tab);
    m_dir->touch(QStringLiteral("Verlauf-PCNAME.ini"), tab);
    // Copies of files that are none of the launcher's, or of no tab listed.
    m_dir->touch(QStringLiteral("Gamma (conflicted copy 2026-12-18).ini"), tab);
    m_dir->touch(QStringLiteral("notes (conflicted copy 2026-12-18).ini"), tab);
    m_dir->touch(QStringLiteral("Alpha (conflicted copy 2026-12-18).txt"), tab);
    // Gamma is not listed in main.ini, so here too the OneDrive form lacks its known name.
    m_dir->touch(QStringLiteral("Gamma-PCNAME.ini"), tab);

    // The tabs listed in main.ini supply the names to look for; main.ini and Verlauf.ini are
    // covered without being listed.
    const QList<ConflictCopies::Copy> copies = ConflictCopies::find(tabs(mainIniPath()));
    // The order is part of the expectation: capitals sort before small letters, which puts main
    // last. The indexes used below rely on it.
    QCOMPARE(copyNames(copies), (QStringList{"Alpha (conflicted copy 2026-12-18).ini > Alpha.ini",
                                             "Beta.sync-conflict-20261218-101010-ABCDEFG.ini > Beta.ini",
                                             "Verlauf-PCNAME.ini > Verlauf.ini",
                                             "main (conflicted copy 2026-12-18 101010).ini > main.ini"}));
    QCOMPARE(copies.at(0).kind, ConflictCopies::Kind::Tab);
    QCOMPARE(copies.at(0).tabName, QStringLiteral("Alpha"));
    QCOMPARE(copies.at(1).tabName, QStringLiteral("Beta"));
    QCOMPARE(copies.at(2).kind, ConflictCopies::Kind::History);
    QCOMPARE(copies.at(3).kind, ConflictCopies::Kind::MainIni);
    QVERIFY(copies.at(0).isUnchanged());

    // Written again (by the sync client), it is another state.
    const QString key = copies.at(0).stateKey();
    QFile file(copies.at(0).path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("02=Y|/y||\n");
    file.close();
    // The Copy keeps the state in which it was found, and isUnchanged() compares that with the
    // disk as it is now. This lets a caller notice a file that was synced again in between.
    QVERIFY(!copies.at(0).isUnchanged());
    // A new search yields a different key, so whatever was remembered under the old one no longer
    // applies to the rewritten copy.
    QVERIFY(ConflictCopies::find(tabs(mainIniPath())).at(0).stateKey() != key);
}

void TestConflictCopies::oddThingsAreNoCopies_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("too large") << "large";
    QTest::newRow("a link to a file elsewhere") << "link";
    QTest::newRow("a link to nowhere") << "dangling";
}

void TestConflictCopies::oddThingsAreNoCopies()
{
    QFETCH(QString, what);
    m_dir->writeMainIni({QStringLiteral("Alpha")});
    m_dir->writeTab(QStringLiteral("Alpha"), valuesOf({"A1"}));
    const QString copy = m_dir->filePath(QStringLiteral("Alpha (conflicted copy 2026-12-18).ini"));
    // A second temporary folder, outside the working directory, holding a perfectly valid tab: if
    // the link is refused, its content cannot be the reason.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Alpha.ini"));
    QFile out(outside);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("[Tab]\n01=Fremd|/x||\n");
    out.close();
    if (what == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QFileInfo(copy).fileName()));
    } else if (what == QLatin1String("large")) {
        // The 16 bytes of valid tab text come on top of MaxBytes of comment characters, so the
        // file is over the limit by just those 16.
        m_dir->touch(QFileInfo(copy).fileName(), "[Tab]\n01=X|/x||\n" + QByteArray(IniFile::MaxBytes, ';'));
    } else {
        // Some systems or accounts cannot create symbolic links; the row is then skipped with the
        // reason instead of failing.
        const QString reason = OddEntries::unavailable(OddEntries::Kind::SymbolicLink);
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        // Adding "x" to the path gives a target that does not exist, hence the dangling link.
        QVERIFY(OddEntries::makeSymbolicLink(what == QLatin1String("link") ? outside : outside + "x", copy));
    }
    QVERIFY(ConflictCopies::find(tabs(mainIniPath())).isEmpty());
    // The large file is still a regular file, so the refusals below are claimed for the folder and
    // the links only.
    if (what == QLatin1String("large"))
        return;
    // Nothing of it is moved, and nothing outside the folder is touched.
    QVERIFY(Backups::keepAside(copy).isEmpty());
    // exists() follows a link and is false for the dangling one; isSymLink() looks at the link
    // itself. Together they cover all three remaining rows.
    QVERIFY(QFileInfo(copy).exists() || QFileInfo(copy).isSymLink());
    QCOMPARE(FileNotices::take().size(), 1); // the failed move, told
    QCOMPARE(WorkDirFixture::readFile(outside), QByteArray("[Tab]\n01=Fremd|/x||\n"));
}

void TestConflictCopies::entriesOnlyInTheCopyKeepTheirPlaces_data()
{
    QTest::addColumn<QStringList>("tab");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<QStringList>("merged");

    QTest::newRow("two after the one before them") << QStringList{"A", "B", "C"} << QStringList{"A", "X", "Y", "B", "C"}
                                                   << QStringList{"A", "X", "Y", "B", "C"};
    QTest::newRow("one first") << QStringList{"A", "B"} << QStringList{"X", "A", "B"} << QStringList{"X", "A", "B"};
    // X follows B in the copy and so lands after B here; N, which the copy does not know, stays
    // where it is.
    QTest::newRow("added here meanwhile") << QStringList{"A", "N", "B"} << QStringList{"A", "B", "X"}
                                          << QStringList{"A", "N", "B", "X"};
    // B is added first and then serves as the anchor for X, so new entries can hang on one
    // another.
    QTest::newRow("the one before new as well") << QStringList{"A", "C"} << QStringList{"A", "B", "X", "C"}
                                                << QStringList{"A", "B", "X", "C"};
    // The tab's own order wins. X stood between A and B in the copy, but only its predecessor A
    // counts, so it follows A at the end.
    QTest::newRow("moved here") << QStringList{"B", "A"} << QStringList{"A", "X", "B"}
                                << QStringList{"B", "A", "X"};
    QTest::newRow("twice in the copy") << QStringList{"A"} << QStringList{"A", "X", "X"} << QStringList{"A", "X"};
    // A is missing in the copy and stays all the same: a merge adds and never deletes.
    QTest::newRow("nothing new") << QStringList{"A", "B"} << QStringList{"B"} << QStringList{"A", "B"};
    QTest::newRow("an empty tab") << QStringList{} << QStringList{"X", "Y"} << QStringList{"X", "Y"};
}

void TestConflictCopies::entriesOnlyInTheCopyKeepTheirPlaces()
{
    QFETCH(QStringList, tab);
    QFETCH(QStringList, copy);
    QFETCH(QStringList, merged);
    const QString file = m_dir->writeTab(QStringLiteral("Alpha"), valuesOf(tab));
    // mergeEntries() changes the file and returns just the entries it added, so both results are
    // checked.
    const QStringList added = namesOf(mergeEntries(file, entriesOf(copy)));
    QCOMPARE(namesIn(file), merged);
    // What was added is the merged list without the tab's former names, in merged order: B, A, X
    // less B and A leaves X.
    QStringList expected = merged;
    for (const QString &name : tab)
        expected.removeOne(name);
    QCOMPARE(added, expected);
}

void TestConflictCopies::mergedEntriesGoBackOut()
{
    const QString file = m_dir->writeTab(QStringLiteral("Alpha"), valuesOf({"A", "B"}));
    // The returned list is what an undo needs: handed to removeAppendedEntries(), it restores the
    // former tab.
    const QList<Entry> added = mergeEntries(file, entriesOf({"A", "X", "B", "Y"}));
    QCOMPARE(namesIn(file), (QStringList{"A", "X", "B", "Y"}));
    // X sits between A and B, so removal has to find the entries themselves and not cut a number
    // of them off the end.
    QCOMPARE(namesOf(removeAppendedEntries(file, added)), (QStringList{"X", "Y"}));
    QCOMPARE(namesIn(file), (QStringList{"A", "B"}));

    // A full tab takes what fits, in the copy's order.
    QStringList many;
    // Runs from 1 to MaxEntriesPerTab - 1 and so leaves room for exactly one entry.
    for (int i = 1; i < MaxEntriesPerTab; ++i)
        many << QStringLiteral("P%1").arg(i);
    m_dir->writeTab(QStringLiteral("Alpha"), valuesOf(many));
    // X takes the last place and Y is left out. The return value names X alone, so a caller can
    // tell what did not fit.
    QCOMPARE(namesOf(mergeEntries(file, entriesOf({"X", "Y"}))), QStringList{"X"});
    QCOMPARE(entries(file).size(), MaxEntriesPerTab);
}

void TestConflictCopies::tabsOnlyInTheCopyComeWithTheirFiles()
{
    m_dir->writeMainIni({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // The other PC added Gamma, with a file of another name, and Delta; and
    // names a file elsewhere and one that is no file name.
    const QString gammaFile = m_dir->writeTab(QStringLiteral("Gamma-Datei"), valuesOf({"G1"}));
    // [TabControl] gives the order of the tabs, and [Path] the file of a tab whose file is not
    // simply named after it.
    const QString copy = m_dir->touch(QStringLiteral("main.sync-conflict-20261218-101010-ABCDEFG.ini"),
                                      "[TabControl]\n1=Alpha\n2=Gamma\n3=Beta\n4=Delta\n5=../../x\n6=Fremd\n"
                                      "[Path]\nGamma=" + gammaFile.toUtf8() + "\nFremd=/etc/passwd\n");
    const QList<Tab> copied = tabsOfCopy(copy);
    QStringList described;
    for (const Tab &tab : copied)
        described << tab.name + QLatin1Char('=') + QFileInfo(tab.file).fileName();
    // ../../x is dropped, as it would lead out of the folder. Fremd is kept, but with Fremd.ini in
    // place of the foreign path, while Gamma keeps its differently named file.
    QCOMPARE(described, (QStringList{"Alpha=Alpha.ini", "Gamma=Gamma-Datei.ini", "Beta=Beta.ini", "Delta=Delta.ini",
                                     "Fremd=Fremd.ini"}));

    // The rule is that of entries: each new tab follows its predecessor in the copy, Gamma after
    // Alpha, Delta after Beta and Fremd after Delta.
    const QStringList added = mergeTabs(mainIniPath(), copied);
    QCOMPARE(added, (QStringList{"Gamma", "Delta", "Fremd"}));
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"Alpha", "Gamma", "Beta", "Delta", "Fremd"}));
    // The comparison above ends the test if Gamma is missing, so the result of tab() can be
    // dereferenced here.
    QCOMPARE(tab(mainIniPath(), QStringLiteral("Gamma"))->file, gammaFile);
    QCOMPARE(namesIn(tab(mainIniPath(), QStringLiteral("Gamma"))->file), QStringList{"G1"});
    // The path written to main.ini must lie in the working directory, or using the tab would read
    // and write a file elsewhere.
    QVERIFY(tab(mainIniPath(), QStringLiteral("Fremd"))->file.startsWith(m_dir->path()));

    // Nothing new: nothing written.
    const QByteArray now = WorkDirFixture::readFile(mainIniPath());
    // A second merge of the same tabs must leave main.ini identical byte for byte, so repeating it
    // causes no new change for the sync client to pass on.
    QVERIFY(mergeTabs(mainIniPath(), copied).isEmpty());
    QCOMPARE(WorkDirFixture::readFile(mainIniPath()), now);
    QCOMPARE(removeTabs(mainIniPath(), added), Outcome::Done);
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"Alpha", "Beta"}));
    // Taking a tab out of main.ini leaves its file on disk, so undoing the merge loses no entries.
    QVERIFY(QFileInfo::exists(gammaFile));
}

void TestConflictCopies::startsOfBothPcsAreCountedOnce()
{
    const QString file = UseHistory::filePath();
    const qint64 day = 24 * 60 * 60 * 1000;
    // Ten days back, so that even the latest start used below, t0 plus three days, still lies in
    // the past.
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch() - 10 * day;
    // Both PCs shared A (3 starts); each started it since, and each started one of its own.
    QVERIFY(UseHistory::restore(file, {{{"Alpha", "A", "/a"}, 4, t0 + 2 * day, 3.5},
                                       {{"Alpha", "B", "/b"}, 1, t0, 1.0}}));
    const QString copy = m_dir->touch(QStringLiteral("Verlauf (conflicted copy 2026-12-18).ini"), "");
    QVERIFY(UseHistory::restore(copy, {{{"Alpha", "A", "/a"}, 5, t0 + day, 4.0},
                                       {{"Alpha", "C", "/c"}, 2, t0 + 3 * day, 2.0}}));
    // The broken line is appended after restore(), which writes the history file and would not
    // produce such a line itself.
    QFile damage(copy);
    QVERIFY(damage.open(QIODevice::Append));
    damage.write("99=kaputt\n");
    damage.close();

    QVERIFY(UseHistory::mergeCopy(file, copy));
    const QList<UseHistory::Use> uses = UseHistory::read(file);
    // A from both, B from the file and C from the copy.
    QCOMPARE(uses.size(), 3);
    const UseHistory::Use *a = UseHistory::find(uses, {"Alpha", "A", "/a"});
    QVERIFY(a);
    // The larger of 4 and 5, not their sum 9, which would count the shared starts twice. The
    // latest start is likewise the later of the two, here the file's own.
    QCOMPARE(a->starts, qint64(5));
    QCOMPARE(a->lastStart, t0 + 2 * day);
    // The larger of the two weights at the later start: 4 a day older outweighs 3.5.
    QCOMPARE(a->weight, std::max(3.5, 4.0 * std::exp2(-1.0 / UseHistory::HalfLifeDays)));
    QCOMPARE(UseHistory::find(uses, {"Alpha", "B", "/b"})->starts, qint64(1));
    QCOMPARE(UseHistory::find(uses, {"Alpha", "C", "/c"})->starts, qint64(2));
    // The copy's damage is not told; taken again, nothing counts twice.
    QVERIFY(FileNotices::take().isEmpty());
    // Taking the larger value makes the merge repeatable: 5 against 5 stays 5.
    QVERIFY(UseHistory::mergeCopy(file, copy));
    QCOMPARE(UseHistory::find(UseHistory::read(file), {"Alpha", "A", "/a"})->starts, qint64(5));
}

void TestConflictCopies::keptAsideNeverReplaces()
{
    const QString name = QStringLiteral("Alpha (conflicted copy 2026-12-18).ini");
    const QString first = m_dir->touch(name, "first");
    // keepAside() moves the file and returns its new path; an empty string means that nothing was
    // moved, as checked further down.
    const QString kept = Backups::keepAside(first);
    QCOMPARE(kept, Backups::rootFolder() + QLatin1Char('/') + name);
    QVERIFY(!QFileInfo::exists(first));
    m_dir->touch(name, "second");
    // The name is taken by now, so " (2)" goes in before the extension and the first file keeps
    // its content.
    QCOMPARE(Backups::keepAside(m_dir->filePath(name)),
             Backups::rootFolder() + QStringLiteral("/Alpha (conflicted copy 2026-12-18) (2).ini"));
    QCOMPARE(WorkDirFixture::readFile(kept), QByteArray("first"));
    // Beside the dated backups, and no backup of its own.
    QVERIFY(Backups::list().isEmpty());
    // A file outside the working directory is never moved.
    QTemporaryDir elsewhere;
    // The same name as before, so only the place can be the reason for the refusal.
    const QString outside = elsewhere.filePath(name);
    QFile out(outside);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    QVERIFY(Backups::keepAside(outside).isEmpty());
    QVERIFY(QFileInfo::exists(outside));
    // Clears what the refused move reported, so that it does not turn up in another test's count.
    FileNotices::take();
}

// No part of these tests needs a window, so they run without a display.
QTEST_GUILESS_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
