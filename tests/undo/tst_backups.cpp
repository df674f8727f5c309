// What undo needs from the files: putting a removed entry back where it
// still belongs, taking back a reset of main.ini, and the backups of what a
// closed tab or a reset deletes, with the rules of the working directory.

#include "backups.h"
#include "filenotices.h"
#include "heldbackup.h"
#include "inifile.h"
#include "inistore.h"
#include "oddentries.h"
#include "scratchvolume.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

using namespace IniStore;

namespace {
QString valueOf(const QString &name)
{
    return joinEntry(name, QStringLiteral("/bin/") + name.toLower(), QString(), QString());
}

// The entry of that name, as its value spells it.
Entry program(const QString &name)
{
    return splitEntry(valueOf(name));
}

QStringList valuesOf(const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << valueOf(name);
    return values;
}

QStringList namesIn(const QString &tabFile)
{
    QStringList names;
    for (const QString &value : entryValues(tabFile))
        names << splitEntry(value).name;
    return names;
}

QList<FileNotices::Kind> kindsOf(const QList<FileNotices::Notice> &notices)
{
    QList<FileNotices::Kind> kinds;
    for (const FileNotices::Notice &notice : notices)
        kinds << notice.kind;
    return kinds;
}

QStringList folderNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}
} // namespace

Q_DECLARE_METATYPE(IniStore::PutBack)

class TestBackups : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    // a removed entry put back
    void putBackWhereItStillBelongs_data();
    void putBackWhereItStillBelongs();
    void removalTellsNeighbours();

    // tabs
    void insertAndRemoveTabs();
    void restoreFormerTabsMerges_data();
    void restoreFormerTabsMerges();
    void restoreFormerTabsBringsBackOtherGroups();

    // backups
    void backupHoldsCopiesAndDescription();
    void newestTwentyAndHeldOnesStay();
    void sameSecondGetsNumbers();
    void unusableRootMakesNoBackup_data();
    void unusableRootMakesNoBackup();
    void failedCopyLeavesNothing_data();
    void failedCopyLeavesNothing();
    void linksInBackupsAreNeitherReadNorDeleted();
    void copyBackNeverReplaces();
    void damagedDescriptionsAreSkipped();
    void thousandsOfFoldersCostLittle();
    void descriptionThroughLinkIsNotRead();
    void tooLargeCopyIsNotCopiedBack();

private:
    QString tools;
};

void TestBackups::init()
{
    WorkDirTestCase::init();
    FileNotices::take();
    tools = tabFilePath(QStringLiteral("Tools"));
}

void TestBackups::putBackWhereItStillBelongs_data()
{
    QTest::addColumn<QStringList>("stored");   // the file when the entry was removed
    QTest::addColumn<int>("removed");          // its position then
    QTest::addColumn<QStringList>("meanwhile"); // the file when it is put back
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<IniStore::PutBack>("outcome");

    const QStringList abc{"A", "B", "C"};
    QTest::newRow("nothing changed") << abc << 2 << QStringList{"A", "C"} << abc << PutBack::Done;
    QTest::newRow("the first, nothing changed") << abc << 1 << QStringList{"B", "C"} << abc << PutBack::Done;
    QTest::newRow("the last goes last") << abc << 3 << QStringList{"A", "B", "X"}
                                        << QStringList{"A", "B", "X", "C"} << PutBack::Done;
    QTest::newRow("the only one") << QStringList{"A"} << 1 << QStringList{} << QStringList{"A"} << PutBack::Done;
    QTest::newRow("one added before its neighbours")
        << abc << 2 << QStringList{"X", "A", "C"} << QStringList{"X", "A", "B", "C"} << PutBack::Done;
    QTest::newRow("one added at the end") << abc << 2 << QStringList{"A", "C", "X"}
                                          << QStringList{"A", "B", "C", "X"} << PutBack::Done;
    QTest::newRow("one added between its neighbours")
        << abc << 2 << QStringList{"A", "X", "C"} << QStringList{"A", "X", "C", "B"} << PutBack::Done;
    QTest::newRow("its neighbours swapped") << abc << 2 << QStringList{"C", "A"} << QStringList{"C", "A", "B"}
                                            << PutBack::Done;
    QTest::newRow("a neighbour gone") << abc << 2 << QStringList{"C"} << QStringList{"C", "B"} << PutBack::Done;
    QTest::newRow("the first, another one first now")
        << abc << 1 << QStringList{"X", "B", "C"} << QStringList{"X", "B", "C", "A"} << PutBack::Done;
    QTest::newRow("its neighbours twice, the nearer pair")
        << QStringList{"A", "B", "C", "D", "A", "C"} << 2 << QStringList{"A", "C", "D", "A", "C"}
        << QStringList{"A", "B", "C", "D", "A", "C"} << PutBack::Done;
    QTest::newRow("its name back by now, other letter case")
        << abc << 2 << QStringList{"A", "b", "C"} << QStringList{"A", "b", "C"} << PutBack::NameTaken;

    QStringList full;
    for (int i = 1; i <= MaxEntriesPerTab; ++i)
        full << QStringLiteral("F%1").arg(i);
    QTest::newRow("the tab full by now") << (QStringList{"B"} + full.mid(1)) << 1 << full << full << PutBack::Full;
}

void TestBackups::putBackWhereItStillBelongs()
{
    QFETCH(QStringList, stored);
    QFETCH(int, removed);
    QFETCH(QStringList, meanwhile);
    QFETCH(QStringList, expected);
    QFETCH(IniStore::PutBack, outcome);

    m_dir->writeTab(QStringLiteral("Tools"), valuesOf(stored));
    RemovedEntry gone;
    QCOMPARE(removeEntry(tools, {removed, program(stored.at(removed - 1))}, &gone), Outcome::Done);
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf(meanwhile));
    const QByteArray before = WorkDirFixture::readFile(tools);

    int position = 0;
    QCOMPARE(putBackEntry(tools, gone, &position), outcome);
    QCOMPARE(namesIn(tools), expected);
    if (outcome == PutBack::Done)
        QCOMPARE(splitEntry(entryValues(tools).value(position - 1)).name, stored.at(removed - 1));
    else
        QCOMPARE(WorkDirFixture::readFile(tools), before); // nothing written
    QVERIFY(FileNotices::take().isEmpty());
}

void TestBackups::removalTellsNeighbours()
{
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A", "B", "C"}));
    RemovedEntry first;
    QCOMPARE(removeEntry(tools, {1, program("A")}, &first), Outcome::Done);
    QCOMPARE(first.position, 1);
    QVERIFY(first.entry == program("A"));
    QVERIFY(!first.before);
    QVERIFY(first.after == program("B"));

    // An empty value is a neighbour too, unlike none.
    m_dir->writeTab(QStringLiteral("Tools"), {QString(""), valueOf("B")});
    RemovedEntry last;
    QCOMPARE(removeEntry(tools, {2, program("B")}, &last), Outcome::Done);
    QVERIFY(last.before);
    QVERIFY(*last.before == Entry());
    QVERIFY(!last.after);

    // Gone by now: nothing learnt, nothing written.
    RemovedEntry none;
    QCOMPARE(removeEntry(tools, {1, program("X")}, &none), Outcome::Changed);
    QCOMPARE(none.position, 0);
}

void TestBackups::insertAndRemoveTabs()
{
    m_dir->writeMainIni({"A", "B", "C"});
    QCOMPARE(insertTabs(mainIniPath(), 2, {"X", "Y"}), Outcome::Done);
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"A", "X", "Y", "B", "C"}));
    QCOMPARE(tabs(mainIniPath()).at(2).file, tabFilePath(QStringLiteral("Y")));
    // One name listed by now in another letter case: nothing is written.
    QCOMPARE(insertTabs(mainIniPath(), 1, {"Z", "b"}), Outcome::Changed);
    QCOMPARE(tabNames(mainIniPath()).size(), 5);

    QCOMPARE(removeTabs(mainIniPath(), {"A", "Y"}), Outcome::Done);
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"X", "B", "C"}));
    QVERIFY(!QSettings(mainIniPath(), QSettings::IniFormat).contains(QStringLiteral("Path/Y")));
    QCOMPARE(removeTabs(mainIniPath(), {"B", "Gone"}), Outcome::Changed);
    QCOMPARE(tabNames(mainIniPath()), (QStringList{"X", "B", "C"}));
}

void TestBackups::restoreFormerTabsMerges_data()
{
    QTest::addColumn<QStringList>("former");
    QTest::addColumn<QStringList>("now");
    QTest::addColumn<QStringList>("expected");

    const QStringList defaults = defaultTabNames();
    QTest::newRow("as the reset left it") << QStringList{"Meine", "Tools", "Alt"} << defaults
                                          << QStringList{"Meine", "Tools", "Alt"};
    QTest::newRow("a tab added since") << QStringList{"Meine", "Alt"} << (defaults + QStringList{"Fremd"})
                                       << QStringList{"Meine", "Alt", "Fremd"};
    QTest::newRow("a default tab closed since") << QStringList{"Meine"} << QStringList(defaults.mid(1))
                                                << QStringList{"Meine"};
    QTest::newRow("a default tab renamed since")
        << QStringList{"Meine"} << (QStringList{"Umbenannt"} + defaults.mid(1)) << QStringList{"Meine", "Umbenannt"};
    // Another tab, not the former one: neither takes the other's place.
    QTest::newRow("a former tab's name taken since")
        << QStringList{"Meine", "Fremd"} << (defaults + QStringList{"fremd"}) << QStringList();
}

void TestBackups::restoreFormerTabsMerges()
{
    QFETCH(QStringList, former);
    QFETCH(QStringList, now);
    QFETCH(QStringList, expected);

    m_dir->writeMainIni(former);
    const QString copy = m_dir->filePath(QStringLiteral("former.ini"));
    QVERIFY(QFile::copy(mainIniPath(), copy));
    QVERIFY(resetMainIni(mainIniPath()));
    m_dir->writeMainIni(now);

    if (expected.isEmpty()) {
        const QByteArray written = WorkDirFixture::readFile(mainIniPath());
        QCOMPARE(restoreFormerTabs(mainIniPath(), copy), Outcome::Changed);
        QCOMPARE(WorkDirFixture::readFile(mainIniPath()), written);
        return;
    }
    QCOMPARE(restoreFormerTabs(mainIniPath(), copy), Outcome::Done);
    QCOMPARE(tabNames(mainIniPath()), expected);
    QSettings main(mainIniPath(), QSettings::IniFormat);
    main.beginGroup(QStringLiteral("Path"));
    QStringList paths = main.childKeys();
    paths.sort(Qt::CaseInsensitive);
    QStringList sorted = expected;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(paths, sorted);
}

void TestBackups::restoreFormerTabsBringsBackOtherGroups()
{
    m_dir->writeMainIni({"Meine"});
    {
        QSettings main(mainIniPath(), QSettings::IniFormat);
        main.setValue(QStringLiteral("Size/width"), 900);
        main.setValue(QStringLiteral("Einstellungen/Taste"), QStringLiteral("Alt"));
        main.setValue(QStringLiteral("Fremd/Wert"), QStringLiteral("eins"));
    }
    const QString copy = m_dir->filePath(QStringLiteral("former.ini"));
    QVERIFY(QFile::copy(mainIniPath(), copy));
    QVERIFY(resetMainIni(mainIniPath()));
    {
        // Written since the reset: stays as it is.
        QSettings main(mainIniPath(), QSettings::IniFormat);
        main.setValue(QStringLiteral("Einstellungen/Taste"), QStringLiteral("Strg"));
    }

    QCOMPARE(restoreFormerTabs(mainIniPath(), copy), Outcome::Done);
    QSettings main(mainIniPath(), QSettings::IniFormat);
    QCOMPARE(main.value(QStringLiteral("Size/width")).toInt(), 900);
    QCOMPARE(main.value(QStringLiteral("Einstellungen/Taste")).toString(), QStringLiteral("Strg"));
    QCOMPARE(main.value(QStringLiteral("Fremd/Wert")).toString(), QStringLiteral("eins"));
    QCOMPARE(tabNames(mainIniPath()), QStringList{"Meine"});

    // A copy that cannot be read takes back nothing.
    const QByteArray written = WorkDirFixture::readFile(mainIniPath());
    QCOMPARE(restoreFormerTabs(mainIniPath(), m_dir->filePath(QStringLiteral("missing.ini"))), Outcome::Changed);
    QCOMPARE(WorkDirFixture::readFile(mainIniPath()), written);
}

void TestBackups::backupHoldsCopiesAndDescription()
{
    m_dir->writeMainIni({"Tools", "Leer", "Spiele"});
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A", "B"}));
    m_dir->writeTab(QStringLiteral("Spiele"), valuesOf({"S"}));
    const QString stray = m_dir->writeTab(QStringLiteral("Alt"), valuesOf({"X"}));
    const QByteArray toolsBytes = WorkDirFixture::readFile(tools);

    const QString folder = Backups::create(
        QStringLiteral("StandardTabs"),
        {{"Tools", tools}, {"Leer", tabFilePath(QStringLiteral("Leer"))}, {"Spiele", tabFilePath("Spiele")}},
        {stray, tools});
    QVERIFY(!folder.isEmpty());
    QCOMPARE(QFileInfo(folder).absolutePath(), Backups::rootFolder());
    QCOMPARE(Backups::rootFolder(), m_dir->filePath(QStringLiteral("Sicherungen")));
    QCOMPARE(folderNames(folder),
             (QStringList{"Alt.ini", "Sicherung.txt", "Spiele.ini", "Tools.ini", "main.ini"}));
    QCOMPARE(WorkDirFixture::readFile(folder + "/Tools.ini"), toolsBytes);
    QCOMPARE(WorkDirFixture::readFile(Backups::mainIniCopy(folder)), WorkDirFixture::readFile(mainIniPath()));
    QCOMPARE(Backups::tabFileCopies(folder), (QStringList{"Alt.ini", "Spiele.ini", "Tools.ini"}));

    const QList<Backups::Backup> all = Backups::list();
    QCOMPARE(all.size(), 1);
    const Backups::Backup &backup = all.first();
    QCOMPARE(backup.folder, folder);
    QCOMPARE(backup.reason, QStringLiteral("StandardTabs"));
    QVERIFY(qAbs(backup.time.secsTo(QDateTime::currentDateTime())) < 3600);
    QCOMPARE(backup.tabs.size(), 3);
    QCOMPARE(backup.tabs.at(0).name, QStringLiteral("Tools"));
    QCOMPARE(backup.tabs.at(0).file, QStringLiteral("Tools.ini"));
    QCOMPARE(backup.tabs.at(1).name, QStringLiteral("Leer"));
    QVERIFY(backup.tabs.at(1).file.isEmpty()); // it had no file
    QCOMPARE(Backups::copyIn(folder, QStringLiteral("Spiele.ini")), folder + "/Spiele.ini");
    QVERIFY(Backups::copyIn(folder, QStringLiteral("../main.ini")).isEmpty());
    QVERIFY(Backups::copyIn(folder, QStringLiteral("Leer.ini")).isEmpty());
    QVERIFY(FileNotices::take().isEmpty());
}

void TestBackups::newestTwentyAndHeldOnesStay()
{
    m_dir->writeMainIni({"Tools"});
    QStringList made;
    HeldBackup held;
    for (int i = 0; i < Backups::Kept + 5; ++i) {
        made << Backups::create(QStringLiteral("Nr. %1").arg(i), {});
        QVERIFY(!made.last().isEmpty());
        if (i == 1)
            held.hold(made.last());
    }
    Backups::waitForRotation();
    const QList<Backups::Backup> all = Backups::list();
    QStringList reasons;
    for (const Backups::Backup &backup : all)
        reasons << backup.reason;
    QStringList expected;
    for (int i = Backups::Kept + 4; i >= 5; --i)
        expected << QStringLiteral("Nr. %1").arg(i);
    // The held one stays, though the list shows the newest only.
    QCOMPARE(reasons, expected);
    QVERIFY(Backups::read(made.at(1)));
    QVERIFY(!QFileInfo::exists(made.at(0)));

    // Let go, it goes with the next backup.
    held.hold(QString());
    QVERIFY(!Backups::create(QStringLiteral("Nr. neu"), {}).isEmpty());
    Backups::waitForRotation();
    QVERIFY(!QFileInfo::exists(made.at(1)));
    QCOMPARE(Backups::list().size(), Backups::Kept);
}

void TestBackups::sameSecondGetsNumbers()
{
    m_dir->writeMainIni({"Tools"});
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    // Taken by hand: the next one of that second gets the next number.
    QDir(m_dir->path()).mkpath(QStringLiteral("Sicherungen/") + stamp);
    const QString folder = Backups::create(QStringLiteral("zweite"), {});
    QVERIFY(QFileInfo(folder).fileName() == stamp + " (2)" || !QFileInfo(folder).fileName().startsWith(stamp));
    QCOMPARE(Backups::list().first().reason, QStringLiteral("zweite")); // the hand-made one has no description
}

void TestBackups::unusableRootMakesNoBackup_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a file named Sicherungen") << "file";
    QTest::newRow("a link to a folder elsewhere") << "link";
}

void TestBackups::unusableRootMakesNoBackup()
{
    QFETCH(QString, what);
    m_dir->writeMainIni({"Tools"});
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A"}));
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString root = m_dir->filePath(QStringLiteral("Sicherungen"));
    if (what == QLatin1String("file")) {
        m_dir->touch(QStringLiteral("Sicherungen"));
    } else {
        if (!OddEntries::unavailable(OddEntries::Kind::SymbolicLink).isEmpty())
            QSKIP(qPrintable(OddEntries::unavailable(OddEntries::Kind::SymbolicLink)));
        QVERIFY(OddEntries::makeSymbolicLink(elsewhere.path(), root));
    }

    QVERIFY(Backups::create(QStringLiteral("Tab „Tools“ geschlossen"), {{"Tools", tools}}).isEmpty());
    QCOMPARE(kindsOf(FileNotices::take()), QList<FileNotices::Kind>{FileNotices::Kind::BackupFailed});
    QVERIFY(folderNames(elsewhere.path()).isEmpty());
    QVERIFY(Backups::list().isEmpty());
    if (what == QLatin1String("file"))
        QCOMPARE(WorkDirFixture::readFile(root), QByteArray("x"));
}

void TestBackups::failedCopyLeavesNothing_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("full disk") << false;
}

void TestBackups::failedCopyLeavesNothing()
{
    QFETCH(bool, readOnly);
    m_dir->writeMainIni({"Tools"});
    // Larger than the volume can take.
    QStringList many;
    for (int i = 0; i < MaxEntriesPerTab; ++i)
        many << valueOf(QStringLiteral("Eintrag %1 ").arg(i) + QString(200, QLatin1Char('x')));
    m_dir->writeTab(QStringLiteral("Tools"), many);
    ScratchVolume volume(m_dir->filePath(QStringLiteral("Sicherungen")), 8 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(volume.error()));
    QVERIFY(readOnly ? volume.makeReadOnly() : QFileInfo(tools).size() > 8 * 1024);

    QVERIFY(Backups::create(QStringLiteral("Tab „Tools“ geschlossen"), {{"Tools", tools}}).isEmpty());
    const QList<FileNotices::Notice> notices = FileNotices::take();
    QVERIFY(!notices.isEmpty());
    QVERIFY(kindsOf(notices).contains(FileNotices::Kind::BackupFailed));
    QVERIFY(!FileNotices::message(notices.first()).isEmpty());
    // Nothing half-made stays behind.
    QCOMPARE(folderNames(volume.path()), QStringList());
}

void TestBackups::linksInBackupsAreNeitherReadNorDeleted()
{
    if (!OddEntries::unavailable(OddEntries::Kind::SymbolicLink).isEmpty())
        QSKIP(qPrintable(OddEntries::unavailable(OddEntries::Kind::SymbolicLink)));
    m_dir->writeMainIni({"Tools"});
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A"}));
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString victim = elsewhere.filePath(QStringLiteral("Opfer.ini"));
    QFile(victim).open(QIODevice::WriteOnly);

    const QString folder = Backups::create(QStringLiteral("Tab „Tools“ geschlossen"), {{"Tools", tools}});
    QVERIFY(!folder.isEmpty());
    // A copy replaced by a link to a file elsewhere is no copy.
    QVERIFY(QFile::remove(folder + "/Tools.ini"));
    QVERIFY(OddEntries::makeSymbolicLink(victim, folder + "/Tools.ini"));
    QVERIFY(Backups::copyIn(folder, QStringLiteral("Tools.ini")).isEmpty());
    QVERIFY(Backups::tabFileCopies(folder).isEmpty());
    QVERIFY(!Backups::copyBack(folder + "/Tools.ini", m_dir->filePath(QStringLiteral("Neu.ini"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Neu.ini"))));
    FileNotices::take();

    // A dated folder that is a link to elsewhere is no backup: not listed,
    // and pruning never reaches through it.
    const QString linked = Backups::rootFolder() + "/2000-01-01 00-00-00";
    QVERIFY(OddEntries::makeSymbolicLink(elsewhere.path(), linked));
    for (int i = 0; i < Backups::Kept + 1; ++i)
        QVERIFY(!Backups::create(QStringLiteral("Nr. %1").arg(i), {}).isEmpty());
    QVERIFY(QFileInfo::exists(victim));
    QVERIFY(QFileInfo(linked).isSymLink());
    for (const Backups::Backup &backup : Backups::list())
        QVERIFY(backup.folder != linked);
    // The pruned folder held a link: the link stays, so does its folder.
    QVERIFY(QFileInfo(folder + "/Tools.ini").isSymLink());
}

void TestBackups::copyBackNeverReplaces()
{
    m_dir->writeMainIni({"Tools"});
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A"}));
    const QString folder = Backups::create(QStringLiteral("x"), {{"Tools", tools}});
    const QString copy = Backups::copyIn(folder, QStringLiteral("Tools.ini"));
    QVERIFY(!copy.isEmpty());

    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"Neu"}));
    const QByteArray now = WorkDirFixture::readFile(tools);
    QVERIFY(!Backups::copyBack(copy, tools));
    QCOMPARE(WorkDirFixture::readFile(tools), now);
    QCOMPARE(kindsOf(FileNotices::take()), QList<FileNotices::Kind>{FileNotices::Kind::NotSaved});

    QVERIFY(QFile::remove(tools));
    QVERIFY(Backups::copyBack(copy, tools));
    QCOMPARE(namesIn(tools), QStringList{"A"});
}

void TestBackups::damagedDescriptionsAreSkipped()
{
    m_dir->writeMainIni({"Tools"});
    const QString folder = Backups::create(QStringLiteral("x"), {{"Tools", tools}});
    {
        QSettings description(folder + "/Sicherung.txt", QSettings::IniFormat);
        description.setValue(QStringLiteral("Tabs/02"), QStringLiteral("../böse"));
        description.setValue(QStringLiteral("Dateien/02"), QStringLiteral("x.ini"));
        description.setValue(QStringLiteral("Tabs/03"), QStringLiteral("Weg"));
        description.setValue(QStringLiteral("Dateien/03"), QStringLiteral("../../main.ini"));
        description.setValue(QStringLiteral("Tabs/04"), QStringLiteral("Gut"));
    }
    const std::optional<Backups::Backup> backup = Backups::read(folder);
    QVERIFY(backup);
    QStringList names;
    for (const Backups::Tab &tab : backup->tabs)
        names << tab.name;
    QCOMPARE(names, (QStringList{"Tools", "Gut"}));

    // Without a description it is no backup.
    QVERIFY(QFile::remove(folder + "/Sicherung.txt"));
    QVERIFY(!Backups::read(folder));
    QVERIFY(Backups::list().isEmpty());
    QVERIFY(!Backups::read(m_dir->path()));
}

// Thousands of dated folders (left by a sync service, say): the list holds
// the newest Kept backups, read among the newest folders only, and the
// rotation after the next backup removes the others, never through a link.
void TestBackups::thousandsOfFoldersCostLittle()
{
    const bool links = OddEntries::unavailable(OddEntries::Kind::SymbolicLink).isEmpty();
    m_dir->writeMainIni({"Tools"});
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    const auto nameAt = [&start](int second) {
        return Backups::rootFolder() + QLatin1Char('/')
            + start.addSecs(second).toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    };
    constexpr int Empty = 10000;
    constexpr int Real = Backups::Kept + 5;
    QDir root;
    for (int i = 0; i < Empty; ++i)
        QVERIFY(root.mkpath(nameAt(i)));
    // Real backups, newer than the empty folders; the oldest among them.
    for (int i = 0; i < Real; ++i) {
        const int second = i == 0 ? -1 : Empty + i;
        QVERIFY(root.mkpath(nameAt(second)));
        m_dir->touch(QDir(m_dir->path()).relativeFilePath(nameAt(second) + "/Sicherung.txt"),
                     "[Sicherung]\nAnlass=Nr. " + QByteArray::number(i) + "\n[Tabs]\n01=Tools\n");
    }
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString victim = elsewhere.filePath(QStringLiteral("Opfer.ini"));
    QVERIFY(QFile(victim).open(QIODevice::WriteOnly));
    QVERIFY(!links || OddEntries::makeSymbolicLink(elsewhere.path(), nameAt(-2)));

    QStringList reasons;
    for (const Backups::Backup &backup : Backups::list())
        reasons << backup.reason;
    QStringList expected;
    for (int i = Real - 1; i > Real - 1 - Backups::Kept; --i)
        expected << QStringLiteral("Nr. %1").arg(i);
    QCOMPARE(reasons, expected);

    const QString made = Backups::create(QStringLiteral("neu"), {});
    QVERIFY(!made.isEmpty());
    Backups::waitForRotation();
    const QStringList left = folderNames(Backups::rootFolder());
    // The Kept newest, and the link, which is neither followed nor removed.
    QCOMPARE(left.size(), Backups::Kept + (links ? 1 : 0));
    QVERIFY(left.contains(QFileInfo(made).fileName()));
    QVERIFY(!links || QFileInfo(nameAt(-2)).isSymLink());
    QVERIFY(QFileInfo::exists(victim));
}

// A description that is a link to a file elsewhere is not read: the
// folder is no backup, however good the file it leads to.
void TestBackups::descriptionThroughLinkIsNotRead()
{
    if (!OddEntries::unavailable(OddEntries::Kind::SymbolicLink).isEmpty())
        QSKIP(qPrintable(OddEntries::unavailable(OddEntries::Kind::SymbolicLink)));
    m_dir->writeMainIni({"Tools"});
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A"}));
    const QString folder = Backups::create(QStringLiteral("Tab „Tools“ geschlossen"), {{"Tools", tools}});
    QVERIFY(Backups::read(folder));
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("Sicherung.txt"));
    QVERIFY(QFile::copy(folder + "/Sicherung.txt", outside));
    QVERIFY(QFile::remove(folder + "/Sicherung.txt"));
    QVERIFY(OddEntries::makeSymbolicLink(outside, folder + "/Sicherung.txt"));

    QVERIFY(!Backups::read(folder));
    QVERIFY(Backups::list().isEmpty());
}

// A copy larger than the store reads is not copied back: its size is
// looked at before, so nothing is written, and the user is told.
void TestBackups::tooLargeCopyIsNotCopiedBack()
{
    m_dir->writeMainIni({"Tools"});
    m_dir->writeTab(QStringLiteral("Tools"), valuesOf({"A"}));
    const QString folder = Backups::create(QStringLiteral("Tab „Tools“ geschlossen"), {{"Tools", tools}});
    const QString copy = Backups::copyIn(folder, QStringLiteral("Tools.ini"));
    QVERIFY(!copy.isEmpty());
    QVERIFY(QFile(copy).resize(IniFile::MaxBytes + 1));
    QVERIFY(QFile::remove(tools));

    QVERIFY(!Backups::copyBack(copy, tools));
    QVERIFY(!QFileInfo::exists(tools));
    const QList<FileNotices::Notice> notices = FileNotices::take();
    QCOMPARE(kindsOf(notices), QList<FileNotices::Kind>{FileNotices::Kind::TooLarge});
    QCOMPARE(notices.first().subject, copy);

    // At the limit it is copied.
    QVERIFY(QFile(copy).resize(IniFile::MaxBytes));
    QVERIFY(Backups::copyBack(copy, tools));
    QCOMPARE(QFileInfo(tools).size(), IniFile::MaxBytes);
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
