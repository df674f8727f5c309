// A save while another program holds the file open: a virus scanner, an
// indexer, a sync client or another launcher reading it on a share. Once a
// save on Windows was refused whenever any other process held the file
// without delete sharing, even for a moment. Now a save replaces the file
// with ReplaceFileW, which works while the holder shares delete, keeps the
// file's attributes, and tries again for a short while before it is refused.
// On Linux no holder keeps a file from being replaced.

#include "filenotices.h"
#include "inistore.h"
#include "workdirtestcase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace IniStore;

namespace {
constexpr int ChildTimeout = 30000;

// main.ini as written long ago, so a save takes it at once.
QString agedMainIni(WorkDirFixture &dir)
{
    const QString path = dir.touch("main.ini", "[TabControl]\n01=A\n[Size]\nwidth=800\nheight=433\n");
    QFile aged(path);
    if (aged.open(QIODevice::ReadWrite))
        aged.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    return path;
}
} // namespace

class TestHeldFile : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void saveWhileHeld_data();
    void saveWhileHeld();
    void fileKeepsWhatTheSystemKeeps();
};

void TestHeldFile::saveWhileHeld_data()
{
    QTest::addColumn<QString>("sharing");
    QTest::addColumn<int>("holdMs");        // 0: until the save is over
    QTest::addColumn<bool>("savedOnWindows"); // on Linux every save goes through

    QTest::newRow("read and delete sharing") << "readdelete" << 0 << true;
    QTest::newRow("all sharing") << "all" << 0 << true;
    QTest::newRow("read sharing, let go after a second") << "read" << 1000 << true;
    QTest::newRow("read sharing, held throughout") << "read" << 0 << false;
    QTest::newRow("read and write sharing, held throughout") << "readwrite" << 0 << false;
    QTest::newRow("no sharing, held throughout") << "none" << 0 << false;
}

void TestHeldFile::saveWhileHeld()
{
    QFETCH(QString, sharing);
    QFETCH(int, holdMs);
    QFETCH(bool, savedOnWindows);
#ifdef Q_OS_WIN
    const bool saves = savedOnWindows;
#else
    Q_UNUSED(savedOnWindows)
    const bool saves = true;
#endif
    FileNotices::take();
    const QString mainIni = agedMainIni(*m_dir);
    const QByteArray before = WorkDirFixture::readFile(mainIni);

    QProcess holder;
    holder.start(QStringLiteral(FILEHOLDER_PROGRAM), {mainIni, sharing, QString::number(holdMs)});
    QVERIFY(holder.waitForStarted(ChildTimeout));
    QVERIFY(holder.waitForReadyRead(ChildTimeout));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    const bool saved = writeWindowSize(mainIni, QSize(640, 480));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(ChildTimeout));
    QCOMPARE(holder.exitCode(), 0);

    QCOMPARE(saved, saves);
    if (saves) {
        QCOMPARE(windowSize(mainIni), QSize(640, 480));
    } else {
        QCOMPARE(WorkDirFixture::readFile(mainIni), before);
        // Refused with today's message, or unreadable where the holder shares nothing.
        const QList<FileNotices::Notice> notices = FileNotices::take();
        QVERIFY(std::any_of(notices.cbegin(), notices.cend(), [&](const FileNotices::Notice &notice) {
            return (notice.kind == FileNotices::Kind::NotSaved || notice.kind == FileNotices::Kind::Unreadable)
                && notice.subject == mainIni;
        }));
    }
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList({"main.ini.*"}, QDir::Files | QDir::Hidden), QStringList());
}

// What the system keeps about the file beside its bytes stays through a save:
// its rights on Linux, its attributes on Windows.
void TestHeldFile::fileKeepsWhatTheSystemKeeps()
{
    const QString mainIni = agedMainIni(*m_dir);
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(mainIni).toStdWString();
    QVERIFY(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    if (!(GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_HIDDEN))
        QSKIP("this volume keeps no Windows attributes");
    QVERIFY(writeWindowSize(mainIni, QSize(640, 480)));
    QVERIFY(GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_HIDDEN);
#else
    const QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(mainIni, rights));
    QVERIFY(writeWindowSize(mainIni, QSize(640, 480)));
    QCOMPARE(QFile::permissions(mainIni) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), rights);
#endif
    QCOMPARE(windowSize(mainIni), QSize(640, 480));
}

QTEST_GUILESS_MAIN(TestHeldFile)
#include "tst_heldfile.moc"
