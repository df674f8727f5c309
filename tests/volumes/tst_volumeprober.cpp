#include "volumeprober.h"
#include "volumes.h"
#include "slowvolume.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(ProgramReach)
Q_DECLARE_METATYPE(ProgramAnswer)

class TestVolumeProber : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void lookUpRule_data();
    void lookUpRule();
    void volumeOfPath();
    void heldVolumeAnswersLater();
    void hurriedQuestionsGoFirst();
    void answersAfterProberIsGoneAreDropped();
    void exitDoesNotWaitForHungLookup();

private:
    // Mounts a slow volume; returns why not when it cannot.
    QString mountVolume();
    // Mounts one with `count` programs on it, which answers nothing until released.
    QString mountHeldPrograms(int count, QStringList &paths);

    QTemporaryDir m_volumeRoot;
    std::unique_ptr<SlowVolume> m_volume;
};

void TestVolumeProber::init()
{
    WorkDirTestCase::init();
    qRegisterMetaType<ProgramAnswer>();
}

void TestVolumeProber::cleanup()
{
    m_volume.reset();
    WorkDirTestCase::cleanup();
}

QString TestVolumeProber::mountVolume()
{
    const QString reason = SlowVolume::unavailableReason();
    if (!reason.isEmpty())
        return reason;
    m_volume = std::make_unique<SlowVolume>(m_volumeRoot.path());
    return m_volume->mount() ? QString() : QStringLiteral("slowfs did not mount");
}

void TestVolumeProber::lookUpRule_data()
{
    QTest::addColumn<QStringList>("files"); // made first; a name ending in "/" is a folder
    QTest::addColumn<QString>("path");      // relative paths count from the working directory
    QTest::addColumn<ProgramReach>("reach");
    QTest::newRow("present") << QStringList{"d/a.exe"} << "d/a.exe" << ProgramReach::Present;
    QTest::newRow("folder there, file gone") << QStringList{"d/b.exe"} << "d/a.exe" << ProgramReach::Gone;
    QTest::newRow("only a hidden file left") << QStringList{"d/.hidden"} << "d/a.exe" << ProgramReach::Gone;
    QTest::newRow("folder absent") << QStringList{} << "nowhere/a.exe" << ProgramReach::Unreachable;
    QTest::newRow("drive or mount absent") << QStringList{} << "/nonexistent-volume/Tools/a.exe"
                                           << ProgramReach::Unreachable;
    QTest::newRow("empty mount point") << QStringList{"mnt/"} << "mnt/a.exe" << ProgramReach::Unreachable;
    QTest::newRow("folder is a file") << QStringList{"f"} << "f/a.exe" << ProgramReach::Unreachable;
    QTest::newRow("bare name, present") << QStringList{"a.exe"} << "a.exe" << ProgramReach::Present;
    QTest::newRow("bare name, gone") << QStringList{"a.exe"} << "b.exe" << ProgramReach::Gone;
    QTest::newRow("empty path") << QStringList{} << "" << ProgramReach::Gone;
}

void TestVolumeProber::lookUpRule()
{
    QFETCH(QStringList, files);
    QFETCH(QString, path);
    QFETCH(ProgramReach, reach);
    for (const QString &file : files) {
        if (file.endsWith('/'))
            QDir().mkpath(m_dir->filePath(file));
        else
            m_dir->touch(file);
    }
    QCOMPARE(VolumeProber::lookUp(path), reach);
    // The prober asks the same rule, on the volume's own thread.
    VolumeProber prober;
    QCOMPARE(prober.await(path).reach, reach);
}

void TestVolumeProber::volumeOfPath()
{
    const Volumes::Volume local = Volumes::holding(m_dir->filePath("a.exe"));
    QVERIFY(!local.mayBeSlow);
    QCOMPARE(Volumes::holding(m_dir->filePath("b/c.exe")).key, local.key);
    if (const QString why = mountVolume(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const Volumes::Volume slow = Volumes::holding(m_volume->pathOf("Tools/a.exe"));
    QCOMPARE(slow.key, m_volume->mountPoint());
    QVERIFY(slow.mayBeSlow);
    QCOMPARE(Volumes::holding(m_volume->mountPoint()).key, m_volume->mountPoint());
    // Only whole path parts count: a sibling folder with a longer name is not on it.
    QVERIFY(!Volumes::holding(m_volume->mountPoint() + "2/a.exe").mayBeSlow);
    m_volume->unmount();
    QVERIFY(!Volumes::holding(m_volume->pathOf("Tools/a.exe")).mayBeSlow);
}

QString TestVolumeProber::mountHeldPrograms(int count, QStringList &paths)
{
    if (const QString why = mountVolume(); !why.isEmpty())
        return why;
    for (int i = 0; i < count; ++i)
        paths << m_volume->put(QString("Tools/p%1.exe").arg(i));
    m_volume->hold();
    return QString();
}

void TestVolumeProber::heldVolumeAnswersLater()
{
    if (const QString why = mountVolume(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString present = m_volume->put("Tools/a.exe");
    const QString gone = m_volume->pathOf("Tools/b.exe");
    const QString unreachable = m_volume->pathOf("Other/c.exe");
    const QString local = m_dir->touch("local.exe");
    m_volume->hold();

    std::atomic<int> details{0};
    VolumeProber prober([&details](const QString &path) {
        ++details;
        return QVariant(path.toUpper());
    });
    QSignalSpy answered(&prober, &VolumeProber::answered);
    prober.request({present, gone, unreachable, local});
    // The held volume answers nothing; the local one answers as ever.
    QCOMPARE(prober.await(present).reach, ProgramReach::Unknown);
    QCOMPARE(prober.await(gone).reach, ProgramReach::Unknown);
    QCOMPARE(prober.await(unreachable).reach, ProgramReach::Unknown);
    const ProgramAnswer localAnswer = prober.await(local);
    QCOMPARE(localAnswer.reach, ProgramReach::Present);
    QCOMPARE(localAnswer.detail.toString(), local.toUpper());
    QCOMPARE(prober.known(local).reach, ProgramReach::Present);
    QCOMPARE(prober.known(present).reach, ProgramReach::Unknown);

    // Every answer is signalled, the one waited for too.
    m_volume->setDelay(0);
    QTRY_COMPARE(answered.count(), 4);
    QHash<QString, ProgramAnswer> answers;
    for (const QList<QVariant> &signal : qAsConst(answered))
        answers.insert(signal.at(0).toString(), signal.at(1).value<ProgramAnswer>());
    QCOMPARE(answers.value(local).reach, ProgramReach::Present);
    QCOMPARE(answers.value(present).reach, ProgramReach::Present);
    QCOMPARE(answers.value(present).detail.toString(), present.toUpper());
    QCOMPARE(answers.value(gone).reach, ProgramReach::Gone);
    QVERIFY(!answers.value(gone).detail.isValid());
    QCOMPARE(answers.value(unreachable).reach, ProgramReach::Unreachable);
    QCOMPARE(prober.known(present).reach, ProgramReach::Present);
    QCOMPARE(details.load(), 2);
}

// The tab the user looks at is looked up before the others: its questions
// go ahead of those asked earlier, after the one being looked up.
void TestVolumeProber::hurriedQuestionsGoFirst()
{
    QStringList paths;
    if (const QString why = mountHeldPrograms(5, paths); !why.isEmpty())
        QSKIP(qPrintable(why));
    VolumeProber prober;
    QSignalSpy answered(&prober, &VolumeProber::answered);
    prober.request(paths);
    prober.hurry({paths.at(4), paths.at(2), paths.at(0)});
    m_volume->setDelay(0);
    QTRY_COMPARE(answered.count(), 5);
    QStringList order;
    for (const QList<QVariant> &signal : qAsConst(answered))
        order << signal.at(0).toString();
    QCOMPARE(order, (QStringList{paths.at(0), paths.at(4), paths.at(2), paths.at(1), paths.at(3)}));
}

void TestVolumeProber::answersAfterProberIsGoneAreDropped()
{
    QStringList paths;
    if (const QString why = mountHeldPrograms(5, paths); !why.isEmpty())
        QSKIP(qPrintable(why));
    auto details = std::make_shared<std::atomic<int>>(0);
    auto prober = std::make_unique<VolumeProber>([details](const QString &) {
        ++*details;
        return QVariant();
    });
    QCOMPARE(prober->await(paths.first()).reach, ProgramReach::Unknown);
    prober->request(paths);
    prober.reset();
    // The thread still waits on the volume; released, it finds no prober,
    // makes no icon and leaves the rest of its questions unasked.
    m_volume->setDelay(0);
    const QString marker = m_volume->put("marker");
    QTRY_VERIFY(QFileInfo::exists(marker));
    QCoreApplication::processEvents();
    QCOMPARE(details->load(), 0);
}

// The state letter of a process in /proc: 'Z' once its main thread has ended.
char processState(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

void TestVolumeProber::exitDoesNotWaitForHungLookup()
{
    if (const QString why = mountVolume(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString program = m_volume->put("Tools/a.exe");
    m_volume->hold();
    QProcess child;
    // In the sanitized build the leak check at exit stops every thread
    // first, and one inside the held lookup cannot stop: that check alone
    // would wait for the volume. This child is here for its exit, not its
    // memory.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(PROBE_EXIT_PROGRAM), {program});
    QVERIFY(child.waitForStarted());
    // It answers without waiting for the volume and returns from main(): it
    // ends, or, when the file system had already taken its lookup, only the
    // kernel keeps it until that lookup comes back. Nothing of ours joins it.
    const qint64 pid = child.processId();
    QTRY_VERIFY(child.state() == QProcess::NotRunning || processState(pid) == 'Z');
    m_volume->setDelay(0);
    if (child.state() != QProcess::NotRunning)
        QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray::number(int(ProgramReach::Unknown)));
}

QTEST_GUILESS_MAIN(TestVolumeProber)
#include "tst_volumeprober.moc"
