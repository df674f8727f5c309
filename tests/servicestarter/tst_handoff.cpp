#include "handoff.h"
#include "workdirtestcase.h"

#include <QFile>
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

private:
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

QTEST_GUILESS_MAIN(TstHandoff)
#include "tst_handoff.moc"
