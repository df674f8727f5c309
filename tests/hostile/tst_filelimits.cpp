// The window where the files set limits: more tabs and entries than it
// shows, files too large to read, files it may not read, another launcher
// holding a lock, and a working directory deleted while it runs. Whatever
// the window cannot keep it refuses with a message naming the file (or the
// folder), it shows what it had, and it writes nothing it did not read.

#include "dragsender.h"
#include "tabflow.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "otherlauncher.h"
#include "withoutreadrights.h"
#include "windowdriver.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>
#include <optional>

namespace {
const QString TabFullMessage = QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden.");
const QString TabLimitMessage = QStringLiteral(
    "Es sind höchstens 30 Tabs erlaubt. Bitte vorhandene Tabs löschen oder ändern.");
const QString ReadOnlyTabMessage
    = QStringLiteral("Der Tab „A“ kann nicht verändert werden, weil seine Datei „%1“ nicht gelesen werden kann.");
const QString NotSavedMessage = QStringLiteral("„%1“ konnte nicht gespeichert werden; die Änderung ist verworfen.");
const QString BusyMessage
    = QStringLiteral("„%1“ wird gerade von einem anderen Zerivurad gespeichert; die Änderung ist verworfen.");
const QString FolderGoneMessage = QStringLiteral(
    "Der Arbeitsordner „%1“ ist nicht mehr da; die Änderung ist verworfen. Der Ordner wird nicht neu angelegt.");

// What makes a file unusable for the launcher.
enum class Spoil {
    Huge,       // 200 MB, far beyond what any 30 × 50 tabs need
    Unreadable, // no right to read it
};

// What the user tries on a window whose file is spoilt.
enum class Attempt {
    DropOnFirstTab,
    AddTab,
};

// A file's bytes, size and time, read piece by piece so a huge one costs
// no memory.
QByteArray fingerprintOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return QByteArray::number(file.size()) + ' ' + hash.result().toHex() + ' '
        + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}
} // namespace

Q_DECLARE_METATYPE(Spoil)
Q_DECLARE_METATYPE(Attempt)

class TestFileLimits : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void moreTabsThanShown();
    void moreEntriesThanShown();
    void spoiltFiles_data();
    void spoiltFiles();
    void lockHeldByAnotherLauncher();
    void folderDeletedWhileRunning();

private:
    QString wd(const QString &name) const { return m_wd + QLatin1Char('/') + name; }
    // Makes the program outside the working directory and its entry.
    QString entryOf(const QString &name);
    void startWindow();
    QStringList wdListing() const;

    QString m_root;
    QString m_wd;
    std::unique_ptr<MainWindow> m_window;
};

void TestFileLimits::init()
{
    LauncherTestCase::init();
    // The working directory is a folder of its own, so that it can go while
    // the programs stay. The launcher holds it from its start as the store
    // holds it, whatever the current folder is; that stays the test's own.
    m_root = m_dir->path();
    m_wd = m_dir->filePath(QStringLiteral("arbeit"));
    QVERIFY(QDir().mkpath(m_wd));
    IniStore::setWorkingDirectory(m_wd);
}

void TestFileLimits::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

QString TestFileLimits::entryOf(const QString &name)
{
    const QString program = m_dir->touch(QStringLiteral("progs/") + name + QStringLiteral(".exe"));
    return IniStore::joinEntry(name, program, QString(), QString());
}

void TestFileLimits::startWindow()
{
    m_window = std::make_unique<MainWindow>();
    WindowDriver::tabs(*m_window)->setCurrentIndex(0);
}

QStringList TestFileLimits::wdListing() const
{
    return QDir(m_wd).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// main.ini lists 10,000 tabs: the first 30 are shown and the user hears of
// the rest, which stay in main.ini whatever the window changes.
void TestFileLimits::moreTabsThanShown()
{
    constexpr int Listed = 10000;
    const QStringList names = numbered(QStringLiteral("T"), Listed);
    QByteArray order = "[TabControl]\n";
    QByteArray files = "[Path]\n";
    for (int i = 0; i < Listed; ++i) {
        order += IniStore::entryKey(i + 1).toUtf8() + '=' + names.at(i).toUtf8() + '\n';
        files += names.at(i).toUtf8() + '=' + IniStore::tabFilePath(names.at(i)).toUtf8() + '\n';
    }
    m_dir->touch(QStringLiteral("arbeit/main.ini"), order + files);
    for (int i = 0; i < 31; ++i)
        m_dir->writeTab(names.at(i), {entryOf(QStringLiteral("P%1").arg(i + 1))});
    const QByteArray mainBefore = WorkDirFixture::readFile(IniStore::mainIniPath());
    const QByteArray unshownTab = WorkDirFixture::readFile(IniStore::tabFilePath(names.at(30)));

    const QStringList atStart = m_answerer->boxesOf([this] { startWindow(); });
    QCOMPARE(atStart, QStringList{QStringLiteral("„%1“ nennt 10000 Tabs; angezeigt werden nur die ersten 30. Die "
                                                 "übrigen 9970 bleiben unverändert in der Datei.")
                                      .arg(native(IniStore::mainIniPath()))});
    QCOMPARE(WindowDriver::tabTitles(*m_window), names.mid(0, 30));
    QCOMPARE(WindowDriver::shownNames(*m_window, 29), QStringList{QStringLiteral("P30")});
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), mainBefore);

    // The window holds as many as it shows.
    QCOMPARE(m_answerer->boxesOf([this] { WindowDriver::tabFlow(*m_window)->addTab(); }),
             QStringList{TabLimitMessage});
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), mainBefore);

    // Closing a tab takes that one out; the others keep their places and files.
    WindowDriver::tabFlow(*m_window)->closeTab(1);
    QStringList expected = names;
    expected.removeAt(1);
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), expected);
    QStringList expectedFiles;
    for (const QString &name : qAsConst(expected))
        expectedFiles << IniStore::tabFilePath(name);
    QCOMPARE(IniStore::tabFiles(IniStore::mainIniPath()), expectedFiles);
    QCOMPARE(WorkDirFixture::readFile(IniStore::tabFilePath(names.at(30))), unshownTab);
}

// A tab file of 60 entries: 50 are shown, the user hears of the others,
// and they stay as they are whatever happens to those shown.
void TestFileLimits::moreEntriesThanShown()
{
    QStringList entries;
    for (const QString &name : numbered(QStringLiteral("P"), 60))
        entries << entryOf(name);
    m_dir->writeMainIni({QStringLiteral("A")});
    const QString tabFile = m_dir->writeTab(QStringLiteral("A"), entries);

    const QStringList atStart = m_answerer->boxesOf([this] { startWindow(); });
    QCOMPARE(atStart, QStringList{QStringLiteral("„%1“ enthält 60 Einträge; angezeigt werden nur die ersten 50. "
                                                 "Die übrigen 10 bleiben unverändert in der Datei.")
                                      .arg(native(tabFile))});
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), numbered(QStringLiteral("P"), 50));
    QCOMPARE(IniStore::entryValues(tabFile), entries);

    const QString another = IniStore::splitEntry(entryOf(QStringLiteral("Neu"))).path;
    QCOMPARE(m_answerer->boxesOf([&] { DragSender::drop(*m_window, DragSender::fileDrop({another})); }),
             QStringList{TabFullMessage});
    QCOMPARE(IniStore::entryValues(tabFile), entries);

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::removeSelected(*m_window);
    QCOMPARE(IniStore::entryValues(tabFile), entries.mid(1));
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), numbered(QStringLiteral("P"), 51).mid(1));
}

void TestFileLimits::spoiltFiles_data()
{
    QTest::addColumn<QString>("file");          // in the working directory
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QStringList>("titles");    // empty: the default tabs stand in
    QTest::addColumn<QString>("toldAtStart");   // %1: the file
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<QString>("toldOnAttempt"); // %1: the file

    const QString tooLarge = QStringLiteral("„%1“ ist größer als 1 MiB und wird weder gelesen noch verändert.");
    const QString unreadable = QStringLiteral(
        "„%1“ kann nicht gelesen werden (keine Leserechte oder ein Lesefehler) und wird nicht verändert.");
    const QStringList twoTabs{QStringLiteral("A"), QStringLiteral("B")};

    QTest::newRow("tab file of 200 MB") << "A.ini" << Spoil::Huge << twoTabs << tooLarge << Attempt::DropOnFirstTab
                                        << ReadOnlyTabMessage;
    QTest::newRow("main.ini of 200 MB") << "main.ini" << Spoil::Huge << QStringList() << tooLarge << Attempt::AddTab
                                        << NotSavedMessage;
    QTest::newRow("tab file without read rights") << "A.ini" << Spoil::Unreadable << twoTabs << unreadable
                                                  << Attempt::DropOnFirstTab << ReadOnlyTabMessage;
    QTest::newRow("main.ini without read rights") << "main.ini" << Spoil::Unreadable << QStringList() << unreadable
                                                  << Attempt::AddTab << NotSavedMessage;
}

// A file the window cannot read is named at start and never written: its
// tab is read-only, or the default tabs stand in for main.ini.
void TestFileLimits::spoiltFiles()
{
    QFETCH(QString, file);
    QFETCH(Spoil, spoil);
    QFETCH(QStringList, titles);
    QFETCH(QString, toldAtStart);
    QFETCH(Attempt, attempt);
    QFETCH(QString, toldOnAttempt);

    m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
    m_dir->writeTab(QStringLiteral("A"), {entryOf(QStringLiteral("P1"))});
    m_dir->writeTab(QStringLiteral("B"), {entryOf(QStringLiteral("P2"))});
    const QString spoilt = wd(file);
    std::optional<WithoutReadRights> user;
    if (spoil == Spoil::Huge) {
        // Entries at its start, as a tab file that grew without end would hold.
        QFile huge(spoilt);
        QVERIFY(huge.open(QIODevice::Append));
        QVERIFY(huge.resize(200 * 1024 * 1024));
    } else {
        user.emplace();
        if (!user->unavailable().isEmpty())
            QSKIP(qPrintable(user->unavailable()));
        user.reset();
        QVERIFY(WithoutReadRights::openFolder(m_root));
        QVERIFY(WithoutReadRights::openFolder(m_wd));
        QVERIFY(WithoutReadRights::lockOut(spoilt));
    }
    const QByteArray before = fingerprintOf(spoilt);
    const QStringList listingBefore = wdListing();
    // The window runs as a user who may not read the file.
    if (spoil == Spoil::Unreadable)
        user.emplace();

    const QStringList atStart = m_answerer->boxesOf([this] { startWindow(); });
    QCOMPARE(atStart, QStringList{toldAtStart.arg(native(spoilt))});
    QCOMPARE(WindowDriver::tabTitles(*m_window), titles.isEmpty() ? IniStore::defaultTabNames() : titles);
    if (!titles.isEmpty()) {
        QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList());
        QCOMPARE(WindowDriver::shownNames(*m_window, 1), QStringList{QStringLiteral("P2")});
    }

    QStringList told;
    if (attempt == Attempt::DropOnFirstTab) {
        const QString program = IniStore::splitEntry(entryOf(QStringLiteral("Neu"))).path;
        told = m_answerer->boxesOf([&] { DragSender::drop(*m_window, DragSender::fileDrop({program})); });
    } else {
        m_answerer->enterText(QStringLiteral("Neu"));
        told = m_answerer->boxesOf([this] { WindowDriver::tabFlow(*m_window)->addTab(); });
    }
    QCOMPARE(told, QStringList{toldOnAttempt.arg(native(spoilt))});
    QCOMPARE(WindowDriver::tabTitles(*m_window), titles.isEmpty() ? IniStore::defaultTabNames() : titles);
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList());
    m_window.reset();
    user.reset();

    QCOMPARE(fingerprintOf(spoilt), before);
    QCOMPARE(wdListing(), listingBefore);
}

// While another launcher saves, the window starts without waiting for it
// and leaves its files alone; what the user adds meanwhile waits for the
// lock briefly, is refused with a message and not shown.
void TestFileLimits::lockHeldByAnotherLauncher()
{
    m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
    const QString gone = IniStore::joinEntry(QStringLiteral("Weg"), m_dir->filePath(QStringLiteral("progs/weg.exe")),
                                             QString(), QString());
    const QString tabFile = m_dir->writeTab(QStringLiteral("A"), {entryOf(QStringLiteral("P1")), gone});
    const QByteArray mainBefore = WorkDirFixture::readFile(IniStore::mainIniPath());
    const QByteArray tabBefore = WorkDirFixture::readFile(tabFile);
    OtherLauncher onMain(IniStore::mainIniPath());
    std::optional<OtherLauncher> onTab(std::in_place, tabFile);
    QVERIFY(onMain.isLocked() && onTab->isLocked());

    // No wait and no word at start: pruning leaves the locked file as it is,
    // so the entry whose program has gone is still there.
    startWindow();
    QTest::qWait(300);
    QCOMPARE(m_answerer->boxTexts(), QStringList());
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("Weg")}));
    QCOMPARE(WorkDirFixture::readFile(tabFile), tabBefore);

    const QString program = IniStore::splitEntry(entryOf(QStringLiteral("Neu"))).path;
    QCOMPARE(m_answerer->boxesOf([&] { DragSender::drop(*m_window, DragSender::fileDrop({program})); }),
             QStringList{BusyMessage.arg(native(tabFile))});
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("Weg")}));
    m_answerer->enterText(QStringLiteral("C"));
    QCOMPARE(m_answerer->boxesOf([this] { WindowDriver::tabFlow(*m_window)->addTab(); }),
             QStringList{BusyMessage.arg(native(IniStore::mainIniPath()))});
    QCOMPARE(WindowDriver::tabTitles(*m_window), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(WorkDirFixture::readFile(tabFile), tabBefore);
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), mainBefore);

    // Once it has let go, the same drop goes through.
    onTab->end();
    onTab.reset();
    DragSender::drop(*m_window, DragSender::fileDrop({program}));
    QCOMPARE(WindowDriver::shownNames(*m_window, 0),
             (QStringList{QStringLiteral("P1"), QStringLiteral("Weg"), QStringLiteral("Neu")}));
}

// The working directory deleted while the window runs: every change is
// refused with a message naming it, nothing makes it again, and the window
// goes on showing its tabs, whose programs still start.
void TestFileLimits::folderDeletedWhileRunning()
{
    const QString program = MarkerRuns::install(m_dir->filePath(QStringLiteral("progs/start")));
    QVERIFY(!program.isEmpty());
    m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
    m_dir->writeTab(QStringLiteral("A"),
                    {IniStore::joinEntry(QStringLiteral("Start"), program, QString(), QString()),
                     entryOf(QStringLiteral("P2"))});
    startWindow();
    const QStringList titles{QStringLiteral("A"), QStringLiteral("B")};
    const QStringList names{QStringLiteral("Start"), QStringLiteral("P2")};
    QCOMPARE(WindowDriver::tabTitles(*m_window), titles);
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), names);

    QVERIFY(QDir(m_wd).removeRecursively());
    const QStringList told{FolderGoneMessage.arg(native(m_wd))};
    // Windows removes a folder once nobody holds it open: the window's watch
    // lets go of it when it sees the files go.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_wd), 5000);

    const QString another = IniStore::splitEntry(entryOf(QStringLiteral("Neu"))).path;
    QCOMPARE(m_answerer->boxesOf([&] { DragSender::drop(*m_window, DragSender::fileDrop({another})); }), told);
    // Refused before a name is asked for, and before the entry dialog opens.
    QCOMPARE(m_answerer->boxesOf([this] { WindowDriver::tabFlow(*m_window)->addTab(); }), told);
    QVERIFY(WindowDriver::selectIcon(*m_window, 1));
    QCOMPARE(m_answerer->boxesOf([this] { WindowDriver::editSelected(*m_window); }), told);
    // The window notices the files have gone, and keeps what it shows.
    QTest::qWait(500);
    QCOMPARE(WindowDriver::tabTitles(*m_window), titles);
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), names);

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, 15000);

    // Closing stores the size nowhere either.
    QCOMPARE(m_answerer->boxesOf([this] { m_window->close(); }), told);
    QVERIFY(!QFileInfo::exists(m_wd));
}

QTEST_MAIN(TestFileLimits)
#include "tst_filelimits.moc"
