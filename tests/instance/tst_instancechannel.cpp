// One launcher per folder and user: a second start in the same folder hands
// its request to the first and ends, a start in another folder runs on its
// own, and a channel left by a launcher that was killed is taken over.

#include "instancechannel.h"
#include "launchertestcase.h"
#include "mainwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Long enough for the launcher to start and write main.ini on a busy machine.
constexpr int StartTimeout = 30000;

std::unique_ptr<QProcess> startLauncher(const QString &folder)
{
    auto launcher = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher->setProcessEnvironment(environment);
    launcher->setWorkingDirectory(folder);
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    launcher->start(QStringLiteral(ZERIVURAD_PROGRAM), QStringList());
    return launcher;
}

// The launcher runs once it has read its folder, written main.ini there
// on a first start, and answers on its channel.
bool runsIn(QProcess &launcher, const QString &folder)
{
    return launcher.waitForStarted()
        && QTest::qWaitFor([&] { return QFileInfo::exists(folder + QStringLiteral("/main.ini")); }, StartTimeout)
        && launcher.state() == QProcess::Running;
}
} // namespace

class TestInstanceChannel : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void oneNamePerFolderAndUser();
    void secondStartHandsOverAndEnds();
    void runningLauncherTakesTheRequest();
    void anotherFolderRunsOnItsOwn();
    void channelOfAKilledLauncherIsTakenOver();
    void bringToFrontRestoresAndActivates();
};

void TestInstanceChannel::oneNamePerFolderAndUser()
{
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("a/b"))));
    const QString name = InstanceChannel::nameFor(m_dir->filePath(QStringLiteral("a")));
    QCOMPARE(InstanceChannel::nameFor(m_dir->filePath(QStringLiteral("a/b/..//"))), name);
    QVERIFY(InstanceChannel::nameFor(m_dir->filePath(QStringLiteral("a/b"))) != name);
#ifndef Q_OS_WIN
    // Through a link it is still the same folder.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("a")), m_dir->filePath(QStringLiteral("link"))));
    QCOMPARE(InstanceChannel::nameFor(m_dir->filePath(QStringLiteral("link"))), name);
#endif
    // Short, and nothing a socket or pipe name cannot hold.
    QVERIFY(name.size() < 100);
    QVERIFY(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
}

void TestInstanceChannel::secondStartHandsOverAndEnds()
{
    InstanceChannel first(InstanceChannel::nameFor(m_dir->path()));
    QCOMPARE(first.claim("show"), InstanceChannel::Claim::Claimed);
    QSignalSpy requests(&first, &InstanceChannel::requested);

    const auto second = startLauncher(m_dir->path());
    QVERIFY(second->waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, StartTimeout));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, StartTimeout);
    QCOMPARE(requests.first().first().toByteArray(), QByteArray("show"));
    // It ended before it touched the folder's files.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("main.ini"))));
}

void TestInstanceChannel::runningLauncherTakesTheRequest()
{
    const auto running = startLauncher(m_dir->path());
    QVERIFY(runsIn(*running, m_dir->path()));
    InstanceChannel second(InstanceChannel::nameFor(m_dir->path()));
    QCOMPARE(second.claim("show"), InstanceChannel::Claim::AnotherRuns);
    QCOMPARE(running->state(), QProcess::Running);
    running->kill();
    running->waitForFinished();
}

void TestInstanceChannel::anotherFolderRunsOnItsOwn()
{
    const QString other = m_dir->filePath(QStringLiteral("anderer Ordner"));
    QVERIFY(QDir().mkpath(other));
    InstanceChannel here(InstanceChannel::nameFor(m_dir->path()));
    QCOMPARE(here.claim("show"), InstanceChannel::Claim::Claimed);
    QSignalSpy requests(&here, &InstanceChannel::requested);

    const auto elsewhere = startLauncher(other);
    QVERIFY(runsIn(*elsewhere, other));
    QTest::qWait(200);
    QCOMPARE(requests.size(), 0);
    elsewhere->kill();
    elsewhere->waitForFinished();
}

void TestInstanceChannel::channelOfAKilledLauncherIsTakenOver()
{
    const auto crashed = startLauncher(m_dir->path());
    QVERIFY(runsIn(*crashed, m_dir->path()));
    crashed->kill(); // no chance to clean up after itself
    QVERIFY(crashed->waitForFinished());

    InstanceChannel next(InstanceChannel::nameFor(m_dir->path()));
    QElapsedTimer taking;
    taking.start();
    QCOMPARE(next.claim("show"), InstanceChannel::Claim::Claimed);

    // And it is the folder's launcher now: the next start hands over to it.
    QSignalSpy requests(&next, &InstanceChannel::requested);
    const auto later = startLauncher(m_dir->path());
    QVERIFY(QTest::qWaitFor([&] { return later->state() == QProcess::NotRunning; }, StartTimeout));
    QCOMPARE(later->exitCode(), 0);
    // Its thread hands the request to this one, which a loaded Wine may be slow to let run.
    QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, StartTimeout);
}

void TestInstanceChannel::bringToFrontRestoresAndActivates()
{
    MainWindow window;
    window.showMinimized();
    QVERIFY(QTest::qWaitForWindowExposed(&window) || window.isMinimized());
    window.bringToFront();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
