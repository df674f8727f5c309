// Paths that move with a removable drive: stored relative to the working
// directory when the program lies on the launcher's own removable drive,
// and found again on that drive when the drive they name has gone. The rules
// against tables of volumes and files, each row saying whether the file
// system may be asked at all; on Linux also with a real stick made of a
// tmpfs and a second mount of it.

#include "storedpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include "teststick.h"

namespace {
#ifdef Q_OS_WIN
// Besides steering comparisons, this constant tells FakeSystem below whether to imitate drives or
// a single root.
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

// Strictly below: the folder itself does not count. The slash added before comparing keeps
// "/media/anna/STICK2/x" from passing as part of "/media/anna/STICK".
bool isBelow(const QString &path, const QString &folder)
{
    // Roots such as "/" and "E:/" already end in a slash, and a second one would match nothing.
    // The length check then rules out the root itself.
    if (folder.endsWith(QLatin1Char('/')))
        return path.startsWith(folder, FileNameCase) && path.size() > folder.size();
    return path.startsWith(folder + QLatin1Char('/'), FileNameCase);
}

bool isAt(const QString &path, const QString &folder)
{
    return path.compare(folder, FileNameCase) == 0 || isBelow(path, folder);
}

// Volumes given as "removable /media/anna/STICK", "fixed C:/", "slow
// //server/share"; files and empty folders as lists of paths. It notes
// every path the rules look at.
class FakeSystem
{
public:
    FakeSystem(const QStringList &volumes, const QStringList &files, const QStringList &emptyFolders = {})
        : m_files(files)
        , m_emptyFolders(emptyFolders)
    {
        // Only the first space separates: "removable /media/anna/STICK" becomes the root and then
        // the kind, so a path may contain spaces itself. The pair is stored flat, hence the loops
        // in steps of two.
        for (const QString &volume : volumes)
            m_volumes << volume.section(QLatin1Char(' '), 1) << volume.section(QLatin1Char(' '), 0, 0);
    }

    // The functions in the result capture `this`, so the FakeSystem must outlive each use of what
    // is returned.
    StoredPath::System system()
    {
        StoredPath::System system;
        // Asking for a volume is not noted, while asking for a file is. The tests can therefore
        // demand that a decision is made from the volume table alone.
        system.volumeOf = [this](const QString &path) { return volumeOf(path); };
        system.presence = [this](const QString &path) {
            m_looked << path;
            return presence(path);
        };
        return system;
    }

    // It grows with each call and is never cleared, so it must be read before further calls are
    // made on the same object.
    QStringList looked() const { return m_looked; }

private:
    Volumes::Volume volumeOf(const QString &path) const
    {
        // As the systems tell it: every path lies on "/"; on Windows a
        // path lies on its drive, a path without one on no volume.
        QString root = QStringLiteral("/");
        if (FileNameCase == Qt::CaseInsensitive) {
            // "E:/X" yields "E:/", but "//server/share/x" has no colon in second place and starts
            // without a root until a volume of the table matches.
            const bool drive = path.size() >= 3 && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('/');
            root = drive ? path.left(3) : QString();
        }
        QString kind = QStringLiteral("fixed");
        for (int i = 0; i < m_volumes.size(); i += 2) {
            const QString &candidate = m_volumes.at(i);
            // The longest matching root wins, as with nested mounts: for /media/anna/STICK/X the
            // root "/" is replaced by the longer /media/anna/STICK. An equally long root is
            // accepted too, so that a listed "/" or "C:/" can set the kind.
            if (isAt(path, candidate) && candidate.size() >= root.size()) {
                root = candidate;
                kind = m_volumes.at(i + 1);
            }
        }
        // The key decides whether two paths lie on the same volume. Upper case makes e:/ and E:/
        // one drive on Windows, while mount points elsewhere keep their letter case.
        const QString key = FileNameCase == Qt::CaseInsensitive ? root.toUpper() : root;
        return Volumes::Volume{key, kind == QLatin1String("slow"), root, kind == QLatin1String("removable")};
    }

    // The order of the checks matters: a volume's root is a Folder even if nothing is listed below
    // it, and an EmptyFolder is reported only when none of the earlier checks matched.
    StoredPath::Presence presence(const QString &path) const
    {
        for (const QString &file : m_files) {
            if (file.compare(path, FileNameCase) == 0)
                return StoredPath::Presence::File;
        }
        for (int i = 0; i < m_volumes.size(); i += 2) {
            if (m_volumes.at(i).compare(path, FileNameCase) == 0)
                return StoredPath::Presence::Folder;
        }
        // Parents are not listed themselves but follow from what lies below them. With the empty
        // folder /mnt/stick, /mnt is a Folder, as it holds something.
        for (const QString &file : m_files + m_emptyFolders) {
            if (isBelow(file, path))
                return StoredPath::Presence::Folder;
        }
        for (const QString &folder : m_emptyFolders) {
            if (folder.compare(path, FileNameCase) == 0)
                return StoredPath::Presence::EmptyFolder;
        }
        return StoredPath::Presence::Missing;
    }

    QStringList m_volumes; // root, kind, root, kind, ...
    QStringList m_files;
    QStringList m_emptyFolders;
    QStringList m_looked;
};
} // namespace

class TestStoredPath : public QObject
{
    Q_OBJECT

private slots:
    void forStorage_data();
    void forStorage();
    void resolve_data();
    void resolve();
    void samePath_data();
    void samePath();
#ifdef Q_OS_LINUX
    void realStickMountedTwice();
#endif
#ifdef Q_OS_WIN
    void driveLettersOfOneStick();
#endif
};

void TestStoredPath::forStorage_data()
{
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("stored");

#ifdef Q_OS_WIN
    // The tables leave out each drive that a row's machine would not have; a drive not named here
    // counts as fixed.
    const QStringList stick{"removable E:/", "fixed C:/"};
    // Both paths lie on E:, which is removable, so the stored text goes up from E:/Zerivurad by
    // one folder and down again. No drive letter is left that could become wrong.
    QTest::newRow("on the launcher's stick: relative, with backslashes")
        << stick << "E:/Programme/X/X.exe" << "E:/Zerivurad" << "..\\Programme\\X\\X.exe";
    // Path and working directory differ in separators, letter case and a trailing backslash, and
    // the result must be the same as in the row above.
    QTest::newRow("written with backslashes and another letter case")
        << stick << "e:\\Programme\\X\\X.exe" << "E:\\Zerivurad\\" << "..\\Programme\\X\\X.exe";
    QTest::newRow("below the working directory") << stick << "E:/Zerivurad/Tools/t.exe" << "E:/Zerivurad"
                                                 << "Tools\\t.exe";
    // "E:/" already ends in a slash, so this row catches a calculation that expects a folder name
    // after the drive.
    QTest::newRow("the working directory at the drive's root") << stick << "E:/X/X.exe" << "E:/" << "X\\X.exe";
    // A path that stays absolute is stored exactly as given, forward slashes included.
    QTest::newRow("on another drive") << stick << "C:/Programs/X.exe" << "E:/Zerivurad" << "C:/Programs/X.exe";
    // Program and launcher share a drive here, but it is fixed and keeps its name, so the path
    // stays absolute.
    QTest::newRow("on a fixed drive") << stick << "C:/Programs/X.exe" << "C:/Zerivurad" << "C:/Programs/X.exe";
    QTest::newRow("the program on the stick, the launcher not")
        << stick << "E:/Programme/X.exe" << "C:/Zerivurad" << "E:/Programme/X.exe";
    QTest::newRow("on a share") << QStringList{"removable E:/", "slow //server/share"} << "//server/share/x.exe"
                                << "E:/Zerivurad" << "//server/share/x.exe";
    QTest::newRow("already relative") << stick << "..\\Programme\\X.exe" << "E:/Zerivurad"
                                      << "..\\Programme\\X.exe";
    // Without a drive such a path is neither absolute nor relative to the working directory. It
    // must pass through unchanged, like the next one, which names a drive but no root.
    QTest::newRow("rooted on the current drive") << stick << "\\Programme\\X.exe" << "E:/Zerivurad"
                                                 << "\\Programme\\X.exe";
    QTest::newRow("relative to a drive's current folder") << stick << "E:Programme\\X.exe" << "E:/Zerivurad"
                                                          << "E:Programme\\X.exe";
#else
    const QStringList stick{"fixed /", "removable /media/anna/STICK"};
    QTest::newRow("on the launcher's stick: relative") << stick << "/media/anna/STICK/Programme/X/X"
                                                       << "/media/anna/STICK/Zerivurad" << "../Programme/X/X";
    // Cleaning removes "./", the double slash and "X/../", and the trailing slash of the working
    // directory must not add a step. The result equals that of the first row.
    QTest::newRow("written unclean") << stick << "/media/anna/STICK/./Programme//X/../X/X"
                                     << "/media/anna/STICK/Zerivurad/" << "../Programme/X/X";
    QTest::newRow("below the working directory") << stick << "/media/anna/STICK/Zerivurad/Tools/t"
                                                 << "/media/anna/STICK/Zerivurad" << "Tools/t";
    // No "../" is needed when the launcher lies at the top of the stick.
    QTest::newRow("the working directory at the mount point")
        << stick << "/media/anna/STICK/X/X" << "/media/anna/STICK" << "X/X";
    QTest::newRow("on the system's disk") << stick << "/usr/bin/tool" << "/media/anna/STICK/Zerivurad"
                                          << "/usr/bin/tool";
    // Both volumes are removable, so being removable is not enough: the two paths must lie on the
    // same one.
    QTest::newRow("on another stick") << stick + QStringList{"removable /media/anna/OTHER"}
                                      << "/media/anna/OTHER/X/X" << "/media/anna/STICK/Zerivurad"
                                      << "/media/anna/OTHER/X/X";
    // Both paths lie on the volume "/", which is not removable, so they are left alone.
    QTest::newRow("on a fixed disk") << stick << "/home/anna/bin/x" << "/home/anna/Zerivurad" << "/home/anna/bin/x";
    QTest::newRow("the program on the stick, the launcher not")
        << stick << "/media/anna/STICK/X/X" << "/home/anna/Zerivurad" << "/media/anna/STICK/X/X";
    QTest::newRow("already relative") << stick << "../Programme/X/X" << "/media/anna/STICK/Zerivurad"
                                      << "../Programme/X/X";
#endif
}

void TestStoredPath::forStorage()
{
    QFETCH(QStringList, volumes);
    QFETCH(QString, path);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, stored);

    // No files are given, because the answer may depend on nothing but the texts and the volume
    // table.
    FakeSystem fake(volumes, {});
    QCOMPARE(StoredPath::forStorage(path, workingDirectory, fake.system()), stored);
    QVERIFY2(fake.looked().isEmpty(), "storing asks the tables, never the files");
}

void TestStoredPath::resolve_data()
{
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("emptyFolders");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("foundOn");
    QTest::addColumn<bool>("looks"); // whether files may be looked at

    const QStringList none;
#ifdef Q_OS_WIN
    const QStringList fStick{"removable F:/", "fixed C:/"};
    // The stick holds the program and the launcher's own file. Rows that expect the program on F:
    // find it at the same path below the root.
    const QStringList onF{"F:/Programme/X/X.exe", "F:/Zerivurad/main.ini"};
    // No file exists in this row and the path is still completed: relative paths are worked out by
    // text and not checked.
    QTest::newRow("relative: from the working directory")
        << fStick << none << none << "..\\Programme\\X\\X.exe" << "F:/Zerivurad" << "F:\\Programme\\X\\X.exe" << ""
        << false;
    QTest::newRow("relative, on a fixed drive too")
        << QStringList{"fixed C:/"} << none << none << "Tools/t.exe" << "C:\\Zerivurad" << "C:\\Zerivurad\\Tools\\t.exe"
        << "" << false;
    // E: appears in no table, so it counts as gone. What follows the drive, Programme/X/X.exe, is
    // tried on the launcher's stick and found there.
    QTest::newRow("drive letter gone: found on the stick")
        << fStick << onF << none << "E:\\Programme\\X\\X.exe" << "F:/Zerivurad" << "F:\\Programme\\X\\X.exe" << "F:\\"
        << true;
    // A card reader keeps its letter without a card in it. That the drive exists must not be taken
    // as proof that the stored path is still right.
    QTest::newRow("empty card slot under the old letter")
        << fStick + QStringList{"removable E:/"} << onF << QStringList{"E:/"} << "E:/Programme/X/X.exe"
        << "F:/Zerivurad" << "F:\\Programme\\X\\X.exe" << "F:\\" << true;
    // D: exists and has content, but not the program's folder, so it is taken for a different
    // drive that has got the old letter.
    QTest::newRow("old letter now another drive without the folder")
        << fStick + QStringList{"fixed D:/"} << onF + QStringList{"D:/Daten/x"} << none << "D:/Programme/X/X.exe"
        << "F:/Zerivurad" << "F:\\Programme\\X\\X.exe" << "F:\\" << true;
    // The program exists on both drives. The stored path wins, and it comes back as written, with
    // forward slashes.
    QTest::newRow("the stored drive holds it") << fStick << onF + QStringList{"E:/Programme/X/X.exe"} << none
                                               << "E:/Programme/X/X.exe" << "F:/Zerivurad" << "E:/Programme/X/X.exe"
                                               << "" << true;
    // As the folder is still there, the drive is taken to be the right one and the program to be
    // gone from it. The copy of the same name on F: must not be used in its place.
    QTest::newRow("its folder is there, the file is not")
        << fStick << onF + QStringList{"E:/Programme/X/other.exe"} << none << "E:/Programme/X/X.exe" << "F:/Zerivurad"
        << "E:/Programme/X/X.exe" << "" << true;
    // When the stick does not have it either, the stored path comes back unchanged and foundOn
    // stays empty, so a message can name the place the user knows.
    QTest::newRow("not on the stick either") << fStick << onF << none << "E:/Programme/Y/Y.exe" << "F:/Zerivurad"
                                             << "E:/Programme/Y/Y.exe" << "" << true;
    // The path already names the launcher's own drive, so there is no other place to try and no
    // need to look.
    QTest::newRow("on the stick's own drive, gone")
        << fStick << onF << none << "F:/Programme/Y/Y.exe" << "F:/Zerivurad" << "F:/Programme/Y/Y.exe" << "" << false;
    // F: would hold the program, but the launcher does not run from there. Only the launcher's own
    // removable drive is searched.
    QTest::newRow("the launcher on a fixed drive looks at nothing")
        << QStringList{"fixed C:/", "removable F:/"} << onF << none << "E:/Programme/X/X.exe" << "C:/Zerivurad"
        << "E:/Programme/X/X.exe" << "" << false;
    // Asking a server that does not answer can take very long, so the volume's kind must be
    // checked before the files are.
    QTest::newRow("a share is never touched")
        << fStick + QStringList{"slow //server/share"} << onF << none << "//server/share/Programme/X/X.exe"
        << "F:/Zerivurad" << "//server/share/Programme/X/X.exe" << "" << false;
    QTest::newRow("rooted on the current drive") << fStick << onF << none << "\\Programme\\X\\X.exe"
                                                 << "F:/Zerivurad" << "\\Programme\\X\\X.exe" << "" << false;
    QTest::newRow("relative to a drive's current folder")
        << fStick << onF << none << "E:Programme\\X\\X.exe" << "F:/Zerivurad" << "E:Programme\\X\\X.exe" << ""
        << false;
#else
    const QStringList newStick{"fixed /", "removable /media/anna/NEW"};
    // The last file lies in a neighbouring folder, so /media/anna has content apart from the stick
    // itself.
    const QStringList onNew{"/media/anna/NEW/Programme/X/X", "/media/anna/NEW/Zerivurad/main.ini",
                            "/media/anna/ANDERE/x"};
    QTest::newRow("relative: from the working directory")
        << newStick << none << none << "../Programme/X/X" << "/media/anna/NEW/Zerivurad"
        << "/media/anna/NEW/Programme/X/X" << "" << false;
    // The text is cleaned as it is joined: "./" and the double slash vanish. Relative paths work
    // on a fixed disk as well, unlike the search for a moved stick.
    QTest::newRow("relative, on a fixed disk too") << QStringList{"fixed /"} << none << none << "./Tools//t"
                                                   << "/home/anna/Zerivurad" << "/home/anna/Zerivurad/Tools/t" << ""
                                                   << false;
    QTest::newRow("mount point gone: found on the stick")
        << newStick << onNew << none << "/media/anna/OLD/Programme/X/X" << "/media/anna/NEW/Zerivurad"
        << "/media/anna/NEW/Programme/X/X" << "/media/anna/NEW" << true;
    // The folder of the old mount point exists but is empty, which is treated like a missing one.
    // /mnt/stick is not among the volumes here, so the fake reports it as an EmptyFolder.
    QTest::newRow("mount point left empty")
        << newStick << onNew << QStringList{"/mnt/stick"} << "/mnt/stick/Programme/X/X" << "/media/anna/NEW/Zerivurad"
        << "/media/anna/NEW/Programme/X/X" << "/media/anna/NEW" << true;
    // OLD is mounted and has photos but no Programme/X, so the name alone does not make it the
    // stick that was meant.
    QTest::newRow("another stick of the old name mounted there")
        << newStick + QStringList{"removable /media/anna/OLD"} << onNew + QStringList{"/media/anna/OLD/Fotos/1.jpg"}
        << none << "/media/anna/OLD/Programme/X/X" << "/media/anna/NEW/Zerivurad" << "/media/anna/NEW/Programme/X/X"
        << "/media/anna/NEW" << true;
    // Programme/X/X exists on the stick too, so this row shows that a hit at the stored path ends
    // the search.
    QTest::newRow("the stored path is there") << newStick << onNew + QStringList{"/opt/Programme/X/X"} << none
                                              << "/opt/Programme/X/X" << "/media/anna/NEW/Zerivurad"
                                              << "/opt/Programme/X/X" << "" << true;
    // The folder /opt/Programme/X still exists, so the missing file counts as removed, although
    // the stick has one at the same relative path.
    QTest::newRow("its folder is there, the file is not")
        << newStick << onNew + QStringList{"/opt/Programme/X/other"} << none << "/opt/Programme/X/X"
        << "/media/anna/NEW/Zerivurad" << "/opt/Programme/X/X" << "" << true;
    QTest::newRow("not on the stick either") << newStick << onNew << none << "/media/anna/OLD/Programme/Y/Y"
                                             << "/media/anna/NEW/Zerivurad" << "/media/anna/OLD/Programme/Y/Y" << ""
                                             << true;
    QTest::newRow("on the stick's own mount, gone")
        << newStick << onNew << none << "/media/anna/NEW/Programme/Y/Y" << "/media/anna/NEW/Zerivurad"
        << "/media/anna/NEW/Programme/Y/Y" << "" << false;
    QTest::newRow("the launcher on a fixed disk looks at nothing")
        << newStick << onNew << none << "/media/anna/OLD/Programme/X/X" << "/home/anna/Zerivurad"
        << "/media/anna/OLD/Programme/X/X" << "" << false;
    // The kind "slow" is enough to leave the path alone, even though the launcher runs from a
    // stick that could be searched.
    QTest::newRow("a network share is never touched")
        << newStick + QStringList{"slow /mnt/nfs"} << onNew << none << "/mnt/nfs/Programme/X/X"
        << "/media/anna/NEW/Zerivurad" << "/mnt/nfs/Programme/X/X" << "" << false;
#endif
}

void TestStoredPath::resolve()
{
    QFETCH(QStringList, volumes);
    QFETCH(QStringList, files);
    QFETCH(QStringList, emptyFolders);
    QFETCH(QString, stored);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, path);
    QFETCH(QString, foundOn);
    QFETCH(bool, looks);

    FakeSystem fake(volumes, files, emptyFolders);
    const StoredPath::Resolved resolved = StoredPath::resolve(stored, workingDirectory, fake.system());
    QCOMPARE(resolved.path, path);
    QCOMPARE(resolved.foundOn, foundOn);
    // wasMoved() must follow from foundOn alone: a path counts as moved when a drive was named for
    // it, not when its text merely changed on being completed.
    QCOMPARE(resolved.wasMoved(), !foundOn.isEmpty());
    // This has to come before resolveEach(), which asks the same fake again. In rows with `looks`
    // set, looking is allowed but not demanded.
    if (!looks)
        QCOMPARE(fake.looked(), QStringList());
    // Found together with others, as a tab's entries are, each the same.
    const QVector<StoredPath::Resolved> each =
        StoredPath::resolveEach({stored, QStringLiteral("Tools/t"), stored}, workingDirectory, fake.system());
    // One result for each input, in the same order and with the repeated path kept, so callers can
    // match results by position.
    QCOMPARE(each.size(), 3);
    for (int i : {0, 2}) {
        QCOMPARE(each.at(i).path, path);
        QCOMPARE(each.at(i).foundOn, foundOn);
    }
    // The relative path in the middle must get the answer it gets alone, whatever its two
    // neighbours lead to.
    QCOMPARE(each.at(1).path, StoredPath::resolve(QStringLiteral("Tools/t"), workingDirectory, fake.system()).path);
}

void TestStoredPath::samePath_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("unclean") << "/usr/share//applications/./x.desktop" << "/usr/share/applications/x.desktop" << true;
    QTest::newRow("different") << "/usr/share/applications/x.desktop" << "/usr/share/applications/y.desktop"
                               << false;
#ifdef Q_OS_WIN
    QTest::newRow("letter case and separators") << "C:\\Programs\\X.lnk" << "c:/programs/x.LNK" << true;
#else
    QTest::newRow("letter case counts") << "/opt/X" << "/opt/x" << false;
#endif
}

void TestStoredPath::samePath()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);

    QCOMPARE(StoredPath::samePath(a, b), same);
    // The keys must agree with samePath() in both directions, so that looking paths up by key
    // finds the same ones as comparing them in pairs.
    QCOMPARE(StoredPath::comparisonKey(a) == StoredPath::comparisonKey(b), same);
}

#ifdef Q_OS_LINUX
// A stick mounted twice, under the names udisks gives sticks: the working
// directory is reached through one mount, the stored path names the other,
// which then goes away.
void TestStoredPath::realStickMountedTwice()
{
    // Mounting needs rights and tools that not each machine has; missing() then holds the reason,
    // and the test is skipped.
    TestStick stick(QStringLiteral("tst_storedpath"));
    if (!stick.missing().isEmpty())
        QSKIP(qPrintable(stick.missing()));
    // Both names show the same files, so what is created below through the first mount is there
    // under the second at once.
    const QString one = stick.first();
    const QString two = stick.second();
    QVERIFY(QDir().mkpath(one + QStringLiteral("/Zerivurad")));
    QVERIFY(QDir().mkpath(one + QStringLiteral("/Programme/X")));
    QFile program(one + QStringLiteral("/Programme/X/X"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();

    // The launcher's side is the second mount, as the first one is taken away later.
    const QString workingDirectory = two + QStringLiteral("/Zerivurad");
    const Volumes::Volume volume = Volumes::holding(workingDirectory);
    QCOMPARE(volume.root, two);
    QVERIFY2(volume.removable, "a mount below /run/media is removable");
    // The counterpart: a mount of the system itself must not pass for a stick, or paths on it
    // would be stored relative.
    QVERIFY(!Volumes::holding(QStringLiteral("/proc/self")).removable);

    // Stored: relative on its own mount, absolute through the other one.
    const QString throughTwo = two + QStringLiteral("/Programme/X/X");
    const QString throughOne = one + QStringLiteral("/Programme/X/X");
    QCOMPARE(StoredPath::forStorage(throughTwo, workingDirectory), QStringLiteral("../Programme/X/X"));
    // It is the same file on the same stick, but the path goes through another mount than the
    // working directory. The mounts are compared, not the devices behind them.
    QCOMPARE(StoredPath::forStorage(throughOne, workingDirectory), throughOne);
    QCOMPARE(StoredPath::resolve(QStringLiteral("../Programme/X/X"), workingDirectory).path, throughTwo);
    // While the first mount is there, the stored path is found and returned as it is, though the
    // launcher's mount has the file too.
    const StoredPath::Resolved whileMounted = StoredPath::resolve(throughOne, workingDirectory);
    QCOMPARE(whileMounted.path, throughOne);
    QVERIFY(!whileMounted.wasMoved());

    // The other mount goes; its folder stays behind, empty, and then goes too.
    QVERIFY(stick.unmountFirst());
    // Makes sure the file can still be reached through the second mount. Otherwise the checks
    // below would fail for a reason that has nothing to do with resolve().
    QVERIFY(QFileInfo::exists(throughTwo));
    const StoredPath::Resolved leftEmpty = StoredPath::resolve(throughOne, workingDirectory);
    QCOMPARE(leftEmpty.path, throughTwo);
    QCOMPARE(leftEmpty.foundOn, two);
    // rmdir removes only empty folders, so its success also confirms that the case just tested was
    // a mount point left empty.
    QVERIFY(QDir().rmdir(one));
    const StoredPath::Resolved removed = StoredPath::resolve(throughOne, workingDirectory);
    QCOMPARE(removed.path, throughTwo);
    QCOMPARE(removed.foundOn, two);
    // No such program exists on the stick, so the stored path has to come back untouched rather
    // than as a guess on the second mount.
    const QString elsewhere = one + QStringLiteral("/Programme/Y/Y");
    QCOMPARE(StoredPath::resolve(elsewhere, workingDirectory).path, elsewhere);
}
#endif

#ifdef Q_OS_WIN
// Run by storedpath-under-wine.sh in a Wine prefix of its own, where the two
// drive letters ZERIVURAD_STICK_DRIVES names ("M: N:") map one folder, a
// stick, and Wine's registry calls both removable. In the phase "moved" the
// first letter is gone, as when Windows gives the stick another one.
void TestStoredPath::driveLettersOfOneStick()
{
    const TestStick stick(QStringLiteral("tst_storedpath"));
    if (!stick.missing().isEmpty())
        QSKIP(qPrintable(stick.missing()));
    const QString old = stick.first();
    const QString current = stick.second();
    // The same function runs in both phases. Up to the resolve() call the checks hold in either,
    // and after it the phase decides what is expected.
    const bool moved = qEnvironmentVariable("ZERIVURAD_STICK_PHASE") == QLatin1String("moved");
    const QString workingDirectory = current + QStringLiteral("/Zerivurad");
    // It starts with a backslash because the drives come as a bare letter and colon: "N:" and this
    // give N:\Programme\X\X.exe.
    const QString program = QStringLiteral("\\Programme\\X\\X.exe");
    const QString onCurrent = current + program;
    const QString onOld = old + program;

    // Wine's mount manager, which knows the drive types, comes up beside
    // the first program of a prefix; a question before it is there gets a
    // fixed disk for an answer.
    QVERIFY2(QTest::qWaitFor([&] { return Volumes::holding(workingDirectory).removable; }, 30000),
             "Wine calls a drive removable that its registry types as floppy");
    const Volumes::Volume volume = Volumes::holding(workingDirectory);
    // The volume's root is written with a forward slash, whereas foundOn, which is meant for
    // display, has a backslash further down.
    QCOMPARE(volume.root, current + QLatin1Char('/'));
    QCOMPARE(StoredPath::forStorage(onCurrent, workingDirectory), QStringLiteral("..\\Programme\\X\\X.exe"));
    QCOMPARE(StoredPath::resolve(QStringLiteral("..\\Programme\\X\\X.exe"), workingDirectory).path, onCurrent);
    // The same stick under its other letter is another drive to Windows.
    QCOMPARE(StoredPath::forStorage(onOld, workingDirectory), onOld);

    const StoredPath::Resolved resolved = StoredPath::resolve(onOld, workingDirectory);
    // With both letters present the old path still leads to the file, so nothing may be moved. The
    // rest of the function applies to the other phase.
    if (!moved) {
        QCOMPARE(resolved.path, onOld);
        QVERIFY(!resolved.wasMoved());
        return;
    }
    // Confirms that the first letter has really gone; otherwise the path found on the current
    // drive would prove nothing.
    QVERIFY(!QFileInfo::exists(onOld));
    QCOMPARE(resolved.path, onCurrent);
    QCOMPARE(resolved.foundOn, current + QLatin1Char('\\'));
    // The old letter is gone and the current drive has no such program either, so the stored path
    // is kept.
    const QString elsewhere = old + QStringLiteral("\\Programme\\Y\\Y.exe");
    QCOMPARE(StoredPath::resolve(elsewhere, workingDirectory).path, elsewhere);
}
#endif

QTEST_GUILESS_MAIN(TestStoredPath)
#include "tst_storedpath.moc"
