#include "handoff.h"
#include "workdirfixture.h"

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

class TstHandoff : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appendCreatesFileWithoutMark();
    void unreadNamesAreKept();
    void takeWithoutFile();
    void appendWaitsForLock();

private:
    QString handoff() const { return Handoff::handoffPath(m_work->path()); }
    QString lockFile() const { return handoff() + QStringLiteral(".lock"); }

    std::unique_ptr<WorkDirFixture> m_work;
};

void TstHandoff::init()
{
    m_work = std::make_unique<WorkDirFixture>();
    QVERIFY(m_work->isValid());
}

void TstHandoff::cleanup()
{
    m_work.reset();
}

void TstHandoff::appendCreatesFileWithoutMark()
{
    QCOMPARE(Handoff::handoffPath(QStringLiteral("C:/Work")), QStringLiteral("C:/Work/Virivuz.txt"));

    QVERIFY(Handoff::appendNames(m_work->path(), {"alpha", " b ", "", "c;d"}));
    // One line per name, blanks and empty names kept, no byte-order mark.
    QCOMPARE(WorkDirFixture::readFile(handoff()), "alpha" + Eol + " b " + Eol + Eol + "c;d" + Eol);
    QVERIFY(!QFile::exists(lockFile()));
}

void TstHandoff::unreadNamesAreKept()
{
    // A second hand-off before the starter came round must not replace the
    // first one's names.
    QVERIFY(Handoff::appendNames(m_work->path(), {"alpha", "beta"}));
    QVERIFY(Handoff::appendNames(m_work->path(), {"", " gamma ", QStringLiteral("Dienst-ä")}));

    QCOMPARE(Handoff::takeNames(m_work->path()),
             QStringList({"alpha", "beta", "", " gamma ", QStringLiteral("Dienst-ä")}));
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));

    // Taken means gone: nothing is handed out twice.
    QCOMPARE(Handoff::takeNames(m_work->path()), QStringList());
}

void TstHandoff::takeWithoutFile()
{
    QCOMPARE(Handoff::takeNames(m_work->path()), QStringList());
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));
}

void TstHandoff::appendWaitsForLock()
{
    // Someone else (the starter, say) is between reading and deleting.
    QLockFile held(lockFile());
    QVERIFY(held.tryLock(0));

    const QString directory = m_work->path();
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
