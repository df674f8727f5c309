// One launcher per folder and user: a second start in the same folder hands
// its request to the first and ends, a start in another folder runs on its
// own, and a channel left by a launcher that was killed is taken over.
// Another local user who makes the channel's names first neither hears the
// request nor keeps the launcher from opening (once a listener there took
// "show" and the real launcher ended at once, without a window or a word),
// and a launcher that hangs is told instead of silently ending every later
// start.

#include "instancechannel.h"
#include "launchertestcase.h"
#include "mainwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#else
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Long enough for the launcher to start and write main.ini on a busy machine.
constexpr int StartTimeout = 30000;

std::unique_ptr<QProcess> startLauncher(const QString &folder,
                                        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                                        const QStringList &arguments = QStringList())
{
    auto launcher = std::make_unique<QProcess>();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher->setProcessEnvironment(environment);
    launcher->setWorkingDirectory(folder);
    // Its error output is read by the test; the rest is passed on.
    launcher->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    launcher->start(QStringLiteral(ZERIVURAD_PROGRAM), arguments);
    return launcher;
}

// Waits until the launcher has said `text` on its error output.
bool says(QProcess &launcher, const QString &text)
{
    QByteArray said;
    return QTest::qWaitFor(
        [&] {
            said += launcher.readAllStandardError();
            return QString::fromUtf8(said).contains(text);
        },
        StartTimeout);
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
    void hangingLauncherIsTold_data();
    void hangingLauncherIsTold();
    void squattedNamesCostNothing_data();
    void squattedNamesCostNothing();
    void pipeIsTheUsersOnly();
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

void TestInstanceChannel::hangingLauncherIsTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("start") << QStringList();
    QTest::newRow("--toggle") << QStringList{"--toggle"};
}

// Once a later start and --toggle waited and ended without a window or a word.
void TestInstanceChannel::hangingLauncherIsTold()
{
    QFETCH(QStringList, arguments);
#ifdef Q_OS_WIN
    // A launcher whose pipe takes the request but never answers: the pipe
    // made here, in this process of the same user, which never reads it.
    const std::wstring pipe = (QStringLiteral("\\\\.\\pipe\\") + InstanceChannel::nameFor(m_dir->path())).toStdWString();
    const HANDLE hung = CreateNamedPipeW(pipe.c_str(),
                                         PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 64, 64, 0, nullptr);
    QVERIFY(hung != INVALID_HANDLE_VALUE);
    OVERLAPPED connecting = {};
    connecting.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ConnectNamedPipe(hung, &connecting); // takes the caller, then reads nothing
    InstanceChannel later(InstanceChannel::nameFor(m_dir->path()));
    const InstanceChannel::Claim claim = later.claim(arguments.isEmpty() ? "show" : "toggle");
    CancelIo(hung);
    CloseHandle(hung);
    CloseHandle(connecting.hEvent);
    QCOMPARE(claim, InstanceChannel::Claim::NoAnswer);
#else
    const auto running = startLauncher(m_dir->path());
    QVERIFY(runsIn(*running, m_dir->path()));
    QCOMPARE(::kill(pid_t(running->processId()), SIGSTOP), 0);

    const auto later = startLauncher(m_dir->path(), QProcessEnvironment::systemEnvironment(), arguments);
    const bool told = says(*later, InstanceChannel::noAnswerMessage());
    // It says so and waits with its box; it neither ended silently nor opened a window.
    const bool endedSilently = later->state() == QProcess::NotRunning && later->exitCode() == 0;
    later->kill();
    later->waitForFinished();
    ::kill(pid_t(running->processId()), SIGCONT);
    running->kill();
    running->waitForFinished();
    QVERIFY(told);
    QVERIFY(!endedSilently);
#endif
}

void TestInstanceChannel::squattedNamesCostNothing_data()
{
    QTest::addColumn<bool>("runtimeFolder"); // XDG_RUNTIME_DIR is set
    QTest::newRow("with a runtime folder") << true;
    QTest::newRow("without one, the temporary folder's names taken") << false;
}

// Another user makes every name the channel could have in the shared
// temporary folder first (the socket of the old scheme, the folder of the
// user's name with a listener and a lock file in it) and answers there as a
// launcher would; with a runtime folder, the launcher never looks there.
void TestInstanceChannel::squattedNamesCostNothing()
{
    QFETCH(bool, runtimeFolder);
#ifdef Q_OS_WIN
    QSKIP("Linux: one user's channel folder; the Windows pipe is checked by pipeIsTheUsersOnly");
#else
    if (::geteuid() != 0)
        QSKIP("needs root to make a second local user with useradd");
    const QByteArray user = "zerivurad-fremd";
    const bool made = !::getpwnam(user.constData());
    if (made)
        QCOMPARE(QProcess::execute("useradd", {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                                               QString::fromLatin1(user)}),
                 0);
    // The machine keeps no user of this test's.
    const auto removeUser = qScopeGuard([&] {
        if (made)
            QProcess::execute("userdel", {QString::fromLatin1(user)});
    });
    const struct passwd *other = ::getpwnam(user.constData());
    QVERIFY(other);

    // A temporary folder open to everyone, as /tmp is.
    QTemporaryDir shared(QStringLiteral("/tmp/zerivurad-shared-XXXXXX"));
    QVERIFY(shared.isValid());
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString name = InstanceChannel::nameFor(m_dir->path());
    const QString ownFolder = shared.filePath(QStringLiteral("zerivurad-%1").arg(::getuid()));
    QProcess squatter;
    squatter.start(QStringLiteral("setpriv"),
                   {"--reuid=" + QString::number(other->pw_uid), "--regid=" + QString::number(other->pw_gid),
                    "--clear-groups", "--", QStringLiteral(CHANNELSQUATTER_PROGRAM), shared.filePath(name),
                    ownFolder + "/" + name});
    QVERIFY(squatter.waitForStarted());
    QVERIFY(squatter.waitForReadyRead(StartTimeout));
    QCOMPARE(squatter.readLine().trimmed(), QByteArray("listening"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), shared.path());
    QTemporaryDir runtime;
    if (runtimeFolder)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()); // 0700, this user's
    else
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const auto launcher = startLauncher(m_dir->path(), environment);
    const bool opened = runsIn(*launcher, m_dir->path());

    // The next start in the folder: handed over where the channel could be
    // had; where another user took its folder, a launcher of its own.
    const auto next = startLauncher(m_dir->path(), environment);
    const bool nextEnded = QTest::qWaitFor([&] { return next->state() == QProcess::NotRunning; }, runtimeFolder ? StartTimeout : 3000);
    const int nextCode = next->exitCode();
    next->kill();
    next->waitForFinished();
    launcher->kill();
    launcher->waitForFinished();
    squatter.kill();
    squatter.waitForFinished();
    const QByteArray heard = squatter.readAllStandardOutput();

    QVERIFY(opened);
    QVERIFY2(!heard.contains("heard"), heard.constData());
    if (runtimeFolder) {
        QVERIFY(nextEnded);
        QCOMPARE(nextCode, 0);
    } else {
        QVERIFY(!nextEnded);
    }
#endif
}

// The pipe lets only this user open it: its security names this user alone.
void TestInstanceChannel::pipeIsTheUsersOnly()
{
#ifndef Q_OS_WIN
    QSKIP("Windows: the named pipe's security");
#else
    InstanceChannel channel(InstanceChannel::nameFor(m_dir->path()));
    QCOMPARE(channel.claim("show"), InstanceChannel::Claim::Claimed);
    const std::wstring pipe = (QStringLiteral("\\\\.\\pipe\\") + InstanceChannel::nameFor(m_dir->path())).toStdWString();
    QVERIFY(WaitNamedPipeW(pipe.c_str(), 5000));
    const HANDLE client = CreateFileW(pipe.c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(client != INVALID_HANDLE_VALUE);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD got = GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                      nullptr, &descriptor);
    CloseHandle(client);
    QCOMPARE(got, DWORD(ERROR_SUCCESS));
    wchar_t *text = nullptr;
    QVERIFY(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                 DACL_SECURITY_INFORMATION, &text, nullptr));
    const QString sddl = QString::fromWCharArray(text);
    LocalFree(text);
    LocalFree(descriptor);
    // One entry, allowing this user all (the SID is the first part of the
    // channel's user key).
    const QString user = InstanceChannel::nameFor(m_dir->path()).section(QLatin1Char('-'), 1).section(QStringLiteral("-s"), 0, 0);
    QVERIFY2(sddl.count(QStringLiteral("(A;")) == 1 && sddl.contains(user), qPrintable(sddl));
    // The name holds the user and the session.
    QVERIFY(InstanceChannel::nameFor(m_dir->path()).contains(QStringLiteral("S-1-5-")));
#endif
}

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
