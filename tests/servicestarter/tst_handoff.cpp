#include "handoff.h"
#include "workdirtestcase.h"

#include "hangwatchdog.h"
#include "oddentries.h"
#include "scratchvolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// What text mode writes for "\n".
#ifdef Q_OS_WIN
const QByteArray Eol = "\r\n";
#else
const QByteArray Eol = "\n";
#endif

} // namespace

class TstHandoff : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void appendCreatesFileWithoutMark();
    void unreadNamesAreKept();
    void takeWithoutFile();
    void appendWaitsForLock();

    // Odd and hostile things in the folder
    void oddThingInPlaceOfTheFile_data();
    void oddThingInPlaceOfTheFile();
    void oddThingInPlaceOfTheLock_data();
    void oddThingInPlaceOfTheLock();
    void limits_data();
    void limits();
    void oldUnreadNamesAreDropped();
    void takeBackRemovesOnlyItsNames();
    void wholeOrNothingOnAFullDisk();

private:
    // Puts `kind` where `path` belongs; files it points to lie in "elsewhere".
    void place(const QString &kind, const QString &path);
    // Why `kind` cannot be made on this system; empty when it can.
    static QString unavailable(const QString &kind);
    QString handoff() const { return Handoff::handoffPath(m_dir->path()); }
    QString lockFile() const { return handoff() + QStringLiteral(".lock"); }
};

void TstHandoff::appendCreatesFileWithoutMark()
{
    QCOMPARE(Handoff::handoffPath(QStringLiteral("C:/Work")), QStringLiteral("C:/Work/Virivuz.txt"));

    QVERIFY(Handoff::appendNames(m_dir->path(), {"alpha", " b ", "", "c;d"}));
    // One line per name, blanks and empty names kept, no byte-order mark.
    QCOMPARE(WorkDirFixture::readFile(handoff()), "alpha" + Eol + " b " + Eol + Eol + "c;d" + Eol);
    QVERIFY(!QFile::exists(lockFile()));
}

void TstHandoff::unreadNamesAreKept()
{
    // A second hand-off before the starter came round must not replace the
    // first one's names.
    QVERIFY(Handoff::appendNames(m_dir->path(), {"alpha", "beta"}));
    QVERIFY(Handoff::appendNames(m_dir->path(), {"", " gamma ", QStringLiteral("Dienst-ä")}));

    QCOMPARE(Handoff::takeNames(m_dir->path()),
             QStringList({"alpha", "beta", "", " gamma ", QStringLiteral("Dienst-ä")}));
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));

    // Taken means gone: nothing is handed out twice.
    QCOMPARE(Handoff::takeNames(m_dir->path()), QStringList());
}

void TstHandoff::takeWithoutFile()
{
    QCOMPARE(Handoff::takeNames(m_dir->path()), QStringList());
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));
}

void TstHandoff::appendWaitsForLock()
{
    // Someone else (the starter, say) is between reading and deleting.
    QLockFile held(lockFile());
    QVERIFY(held.tryLock(0));

    const QString directory = m_dir->path();
    bool appended = false;
    std::unique_ptr<QThread> writer(QThread::create([&] {
        appended = Handoff::appendNames(directory, {"late"});
    }));
    writer->start();

    // While the lock is held nothing may be written.
    QTest::qWait(300);
    QVERIFY(writer->isRunning());
    QVERIFY(!QFile::exists(handoff()));

    held.unlock();
    QVERIFY(writer->wait(20000));
    QVERIFY(appended);
    QCOMPARE(WorkDirFixture::readFile(handoff()), "late" + Eol);
}

void TstHandoff::place(const QString &kind, const QString &path)
{
    const QString victim = m_dir->filePath("elsewhere/victim.txt");
    const QString pipe = m_dir->filePath("elsewhere/pipe");
    if (kind == "link to a file elsewhere")
        QVERIFY(OddEntries::makeSymbolicLink(victim, path));
    else if (kind == "link to nowhere")
        QVERIFY(OddEntries::makeSymbolicLink(m_dir->filePath("elsewhere/none.txt"), path));
    else if (kind == "second name of a file elsewhere")
        QVERIFY(OddEntries::makeHardLink(victim, path));
    else if (kind == "pipe")
        QVERIFY(OddEntries::makeNamedPipe(path));
    else if (kind == "link to a pipe")
        QVERIFY(OddEntries::makeNamedPipe(pipe) && OddEntries::makeSymbolicLink(pipe, path));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "large file")
        m_dir->touch(QFileInfo(path).fileName(), QByteArray(100000, 'x'));
}

QString TstHandoff::unavailable(const QString &kind)
{
    using OddEntries::Kind;
    QString reason;
    if (kind.startsWith("link"))
        reason = OddEntries::unavailable(Kind::SymbolicLink);
    if (reason.isEmpty() && kind.endsWith("pipe"))
        reason = OddEntries::unavailable(Kind::NamedPipe);
    if (kind == "second name of a file elsewhere")
        reason = OddEntries::unavailable(Kind::HardLink);
    return reason;
}

void TstHandoff::oddThingInPlaceOfTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("appended"); // the launcher's hand-off goes through
    QTest::addColumn<bool>("removed");  // the starter removes it (the entry only)

    QTest::newRow("link to a file elsewhere") << "link to a file elsewhere" << true << true;
    QTest::newRow("link to nowhere") << "link to nowhere" << true << true;
    QTest::newRow("link to a pipe") << "link to a pipe" << true << true;
    QTest::newRow("second name of a file elsewhere") << "second name of a file elsewhere" << true << false;
    QTest::newRow("pipe") << "pipe" << false << false;
    QTest::newRow("folder") << "folder" << false << false;
}

// Neither side reads, empties or deletes anything through a link, nor waits
// on a pipe; the file elsewhere stays as it was.
void TstHandoff::oddThingInPlaceOfTheFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, appended);
    QFETCH(bool, removed);
    if (const QString why = unavailable(kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString victim = m_dir->touch("elsewhere/victim.txt", "alpha\n");
    HangWatchdog watchdog(10, {handoff(), m_dir->filePath("elsewhere/pipe")});

    // The starter's side.
    place(kind, handoff());
    QCOMPARE(Handoff::takeNames(m_dir->path()), QStringList());
    QCOMPARE(QFileInfo::exists(handoff()) || QFileInfo(handoff()).isSymLink(), !removed);
    QCOMPARE(WorkDirFixture::readFile(victim), QByteArray("alpha\n"));

    // The launcher's side, on a fresh copy of the odd thing.
    if (!removed) {
        if (QFileInfo(handoff()).isDir())
            QVERIFY(QDir().rmdir(handoff()));
        else
            QVERIFY(QFile::remove(handoff()));
    }
    QFile::remove(m_dir->filePath("elsewhere/pipe"));
    place(kind, handoff());
    QCOMPARE(Handoff::appendNames(m_dir->path(), {"beta"}), appended);
    QVERIFY2(!watchdog.fired(), "a pipe was opened");
    QCOMPARE(WorkDirFixture::readFile(victim), QByteArray("alpha\n"));
    const QFileInfo after(handoff());
    if (appended) {
        QVERIFY(!after.isSymLink());
        QCOMPARE(WorkDirFixture::readFile(handoff()), "beta" + Eol);
    } else {
        QCOMPARE(after.isDir(), kind == "folder");
    }
}

void TstHandoff::oddThingInPlaceOfTheLock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link to a pipe";
    QTest::newRow("link to nowhere") << "link to nowhere";
    QTest::newRow("folder") << "folder";
    QTest::newRow("large file") << "large file";
}

// The lock is read to see whether its holder lives: nothing there may make
// either side wait for ever or read without end. They go on without it.
void TstHandoff::oddThingInPlaceOfTheLock()
{
    QFETCH(QString, kind);
    if (const QString why = unavailable(kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_dir->touch("elsewhere/victim.txt", "alpha\n");
    place(kind, lockFile());
    HangWatchdog watchdog(20, {lockFile(), m_dir->filePath("elsewhere/pipe")});
    QVERIFY(Handoff::appendNames(m_dir->path(), {"beta"}));
    QCOMPARE(Handoff::takeNames(m_dir->path()), QStringList{"beta"});
    QVERIFY2(!watchdog.fired(), "a pipe was opened");
    QCOMPARE(WorkDirFixture::readFile(m_dir->filePath("elsewhere/victim.txt")), QByteArray("alpha\n"));
    if (kind == "pipe" || kind == "folder")
        QVERIFY(QFileInfo::exists(lockFile()) && !QFileInfo(lockFile()).isFile());
}

void TstHandoff::limits_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("length"); // of each name
    QTest::addColumn<int>("taken");

    const int perMiB = int(Handoff::MaxBytes / 201); // names of 200 bytes and their line ends
    QTest::newRow("10,000 names") << 10000 << 1 << 10000;
    QTest::newRow("10,001 names: the last refused") << 10001 << 1 << 10000;
    QTest::newRow("past 1 MiB: the cut name and those after it refused") << perMiB + 50 << 200 << perMiB;
}

void TstHandoff::limits()
{
    QFETCH(int, lines);
    QFETCH(int, length);
    QFETCH(int, taken);
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(length, char('a' + i % 26)) + '\n';
    m_dir->touch("Virivuz.txt", text);

    const QStringList names = Handoff::takeNames(m_dir->path());
    QCOMPARE(names.size(), taken);
    QCOMPARE(names.last(), QString(length, QChar('a' + (taken - 1) % 26)));
    // What lay beyond is gone with the file, never asked for later.
    QVERIFY(!QFileInfo::exists(handoff()));

    // The launcher hands off nothing the starter would refuse.
    QStringList many;
    for (int i = 0; i < lines; ++i)
        many << QString(length, QLatin1Char('n'));
    QCOMPARE(Handoff::appendNames(m_dir->path(), many), lines == taken);
}

void TstHandoff::oldUnreadNamesAreDropped()
{
    // A starter that never came left its names; a minute later they are
    // dropped, not requested with the next hand-off days later.
    m_dir->touch("Virivuz.txt", "old\n");
    QFile file(handoff());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-Handoff::UnreadLifetimeSeconds - 5),
                             QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(Handoff::appendNames(m_dir->path(), {"new"}));
    QCOMPARE(Handoff::takeNames(m_dir->path()), QStringList{"new"});

    // Fresh ones, even without their last line end, are kept.
    m_dir->touch("Virivuz.txt", "fresh");
    QVERIFY(Handoff::appendNames(m_dir->path(), {"new"}));
    QCOMPARE(Handoff::takeNames(m_dir->path()), (QStringList{"fresh", "new"}));
}

void TstHandoff::takeBackRemovesOnlyItsNames()
{
    QVERIFY(Handoff::appendNames(m_dir->path(), {"a"}));
    QVERIFY(Handoff::appendNames(m_dir->path(), {"b", "c"}));
    QVERIFY(Handoff::appendNames(m_dir->path(), {"a"}));
    QVERIFY(Handoff::takeBack(m_dir->path(), {"b", "c"}));
    QCOMPARE(WorkDirFixture::readFile(handoff()), "a" + Eol + "a" + Eol);
    QVERIFY(Handoff::takeBack(m_dir->path(), {"a"}));
    QVERIFY(Handoff::takeBack(m_dir->path(), {"a"}));
    QVERIFY(!QFileInfo::exists(handoff()));
    // Already read by a starter: nothing left to take.
    QVERIFY(Handoff::takeBack(m_dir->path(), {"a"}));
    QVERIFY(!QFileInfo::exists(handoff()));
    // Only whole lines: "b" is no block of "bb".
    QVERIFY(Handoff::appendNames(m_dir->path(), {"bb"}));
    QVERIFY(Handoff::takeBack(m_dir->path(), {"b"}));
    QCOMPARE(WorkDirFixture::readFile(handoff()), "bb" + Eol);
}

// With the disk full, the hand-off keeps what it held: a name half written
// would be requested as a different service.
void TstHandoff::wholeOrNothingOnAFullDisk()
{
    ScratchVolume volume(m_dir->filePath("vol"), 64 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable("no full disk: " + volume.error()));
    QVERIFY(Handoff::appendNames(volume.path(), {"earlier"}));
    QVERIFY(volume.fill());
    QVERIFY(!Handoff::appendNames(volume.path(), {QString(3000, QLatin1Char('s')), "alphaservice"}));
    QCOMPARE(WorkDirFixture::readFile(Handoff::handoffPath(volume.path())), "earlier" + Eol);
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"filler", "Virivuz.txt"}));
}

QTEST_GUILESS_MAIN(TstHandoff)
#include "tst_handoff.moc"
