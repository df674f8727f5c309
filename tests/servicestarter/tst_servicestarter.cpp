#include "handoff.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Units the stand-in manager knows; any other gets NoSuchUnit.
const QStringList KnownUnits = {"alpha.service", "beta.service", "gamma.service", "foo.socket"};

QByteArray encoded(const char *codec, const QString &text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

QByteArray withMark(const char *codec, const QString &text)
{
    return encoded(codec, QChar(0xFEFF) + text);
}

// The event loop of qWait() may already have seen the process end.
bool waitForEnd(QProcess &process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(60000);
}

} // namespace

// Runs the real Virivuz against a private bus on which a stand-in for
// systemd's manager records every StartUnit call.
class TstServiceStarter : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() override;

    void handoffFile_data();
    void handoffFile();
    void noHandoffFile();
    void commandLineStartsNothing_data();
    void commandLineStartsNothing();
    void silentWithoutManager_data();
    void silentWithoutManager();
    void waitsWhileLauncherWrites();
    void oddHandoffFiles_data();
    void oddHandoffFiles();
    void limitsAndNul_data();
    void limitsAndNul();
    void overlappingHandoffs();
    void resultsNameEachService_data();
    void resultsNameEachService();

private:
    std::unique_ptr<QProcess> startVirivuz(const QStringList &args = {},
                                           const QString &busAddress = QString());
    // Quiet, with `status` when given (0 when every service started, 1 when not).
    static void verifyQuietExit(QProcess &process, std::optional<int> status = 0);
    // Every StartUnit call so far as "MODE INTERACTIVE UNIT".
    QStringList loggedCalls() const;
    static QStringList requests(const QStringList &units);

    QString handoff() const { return Handoff::handoffPath(m_dir->path()); }
    QString lockFile() const { return handoff() + QStringLiteral(".lock"); }

    QTemporaryDir m_busDir;
    QProcess m_daemon;
    QProcess m_manager;
    QString m_address;
    QString m_logPath;
};

void TstServiceStarter::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon not found: install the package dbus-daemon to test the service starter");
    QVERIFY(m_busDir.isValid());

    // A bus of our own, open to this user only, on which any name may be owned.
    const QString config = m_busDir.filePath(QStringLiteral("bus.conf"));
    QFile conf(config);
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <listen>unix:path=%1</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n").arg(m_busDir.filePath(QStringLiteral("bus"))).toUtf8());
    conf.close();

    m_daemon.start(daemon, {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address"});
    QVERIFY2(m_daemon.waitForStarted(), qPrintable(m_daemon.errorString()));
    while (!m_daemon.canReadLine())
        QVERIFY2(m_daemon.waitForReadyRead(10000), m_daemon.readAllStandardError().constData());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());

    m_logPath = m_busDir.filePath(QStringLiteral("calls.log"));
    m_manager.start(QStringLiteral(MOCKSYSTEMD_PATH), QStringList{m_address, m_logPath} + KnownUnits);
    QVERIFY2(m_manager.waitForStarted(), qPrintable(m_manager.errorString()));
    while (!m_manager.canReadLine())
        QVERIFY2(m_manager.waitForReadyRead(10000), m_manager.readAllStandardError().constData());
    QCOMPARE(m_manager.readLine(), QByteArray("ready\n"));
}

void TstServiceStarter::cleanupTestCase()
{
    for (QProcess *process : {&m_manager, &m_daemon}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
}

void TstServiceStarter::init()
{
    WorkDirTestCase::init();
    QFile log(m_logPath);
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

std::unique_ptr<QProcess> TstServiceStarter::startVirivuz(const QStringList &args, const QString &busAddress)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress.isNull() ? m_address : busAddress);
    // A known locale codec for the file without a byte-order mark.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(m_dir->path());
    process->start(QStringLiteral(VIRIVUZ_PATH), args);
    return process;
}

void TstServiceStarter::verifyQuietExit(QProcess &process, std::optional<int> status)
{
    QVERIFY2(waitForEnd(process), qPrintable(process.errorString()));
    // Also catches a program that never started.
    QCOMPARE(process.error(), QProcess::UnknownError);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    if (status)
        QCOMPARE(process.exitCode(), *status);
    else
        QVERIFY2(process.exitCode() == 0 || process.exitCode() == 1, qPrintable(QString::number(process.exitCode())));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QStringList TstServiceStarter::loggedCalls() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no log>")};
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

QStringList TstServiceStarter::requests(const QStringList &units)
{
    // Every call asks to replace a pending job and lets polkit ask for consent.
    QStringList calls;
    for (const QString &unit : units)
        calls << QStringLiteral("replace 1 ") + unit;
    return calls;
}

void TstServiceStarter::handoffFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("units");

    const QStringList three = {"alpha.service", "beta.service", "gamma.service"};
    QTest::newRow("LF") << QByteArray("alpha\nbeta\ngamma\n") << QStringList() << three;
    QTest::newRow("LF, no final line end") << QByteArray("alpha\nbeta\ngamma") << QStringList() << three;
    QTest::newRow("CR LF") << QByteArray("alpha\r\nbeta\r\ngamma\r\n") << QStringList() << three;
    QTest::newRow("CR LF, no final line end") << QByteArray("alpha\r\nbeta\r\ngamma") << QStringList() << three;
    QTest::newRow("one line without line end") << QByteArray("beta") << QStringList() << QStringList{"beta.service"};

    // The empty name is refused before anything is asked.
    QTest::newRow("only a line end") << QByteArray("\n") << QStringList() << QStringList();
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList() << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("empty line between names")
        << QByteArray("alpha\n\nbeta\n") << QStringList() << QStringList{"alpha.service", "beta.service"};

    QTest::newRow("blanks kept")
        << QByteArray(" alpha \nbeta \n") << QStringList() << QStringList{" alpha .service", "beta .service"};
    QTest::newRow("refused unit does not stop the rest")
        << QByteArray("missing\nalpha\n") << QStringList() << QStringList{"missing.service", "alpha.service"};
    QTest::newRow("unit suffixes kept")
        << QByteArray("foo.socket\nnightly.timer\nhome.automount\nrescue.target\nx.services\n") << QStringList()
        << QStringList{"foo.socket", "nightly.timer", "home.automount", "rescue.target", "x.services.service"};
    QTest::newRow("every CR dropped, also a lone one")
        << QByteArray("al\rpha\r\nbeta\r\r\n\rgamma") << QStringList() << three;

    // A byte-order mark picks the encoding and is not part of the first name.
    const QString text = QStringLiteral("alpha\r\nDienst-č\r\n");
    const QStringList decoded = {"alpha.service", QStringLiteral("Dienst-č.service")};
    QTest::newRow("UTF-8 mark") << withMark("UTF-8", text) << QStringList() << decoded;
    // U+010D holds the byte 0x0D, which must not be taken for a carriage return.
    QTest::newRow("UTF-16 LE mark") << withMark("UTF-16LE", text) << QStringList() << decoded;
    QTest::newRow("UTF-16 BE mark") << withMark("UTF-16BE", text) << QStringList() << decoded;
    QTest::newRow("UTF-32 LE mark") << withMark("UTF-32LE", text) << QStringList() << decoded;
    QTest::newRow("UTF-32 BE mark") << withMark("UTF-32BE", text) << QStringList() << decoded;
    QTest::newRow("no mark: locale codec") << encoded("UTF-8", text) << QStringList() << decoded;

    // Help and Qt's own options are commandLineStartsNothing's.
    QTest::newRow("arguments change nothing")
        << QByteArray("alpha\nbeta\n") << QStringList{"gamma", "Virivuz.txt", "offscreen"}
        << QStringList{"alpha.service", "beta.service"};
}

void TstServiceStarter::handoffFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, args);
    QFETCH(QStringList, units);

    m_dir->touch(QStringLiteral("Virivuz.txt"), content);
    auto virivuz = startVirivuz(args);
    const bool allKnown = std::all_of(units.begin(), units.end(),
                                      [](const QString &unit) { return KnownUnits.contains(unit); });
    verifyQuietExit(*virivuz, allKnown ? 0 : 1);

    QCOMPARE(loggedCalls(), requests(units));
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));
}

void TstServiceStarter::noHandoffFile()
{
    auto virivuz = startVirivuz({"alpha"});
    verifyQuietExit(*virivuz);
    QCOMPARE(loggedCalls(), QStringList());
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));
}

// No option changes which file is read: help and version end at once, an
// unknown option is refused; the hand-off stays for the starter the launcher
// opens. Other words are passed over (handoffFile).
void TstServiceStarter::commandLineStartsNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");

    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0;
    QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << 2;
    QTest::newRow("help among names") << QStringList{"gamma", "--help", "Virivuz.txt"} << 0;
}

void TstServiceStarter::commandLineStartsNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);

    m_dir->touch(QStringLiteral("Virivuz.txt"), "alpha\nbeta\n");
    auto virivuz = startVirivuz(args);
    QVERIFY(waitForEnd(*virivuz));
    QCOMPARE(virivuz->exitStatus(), QProcess::NormalExit);
    QCOMPARE(virivuz->exitCode(), status);
    QCOMPARE(loggedCalls(), QStringList());
    QCOMPARE(WorkDirFixture::readFile(handoff()), QByteArray("alpha\nbeta\n"));
    QVERIFY(!QFile::exists(lockFile()));
}

void TstServiceStarter::silentWithoutManager_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("no bus at the address") << "unix:path=" + m_busDir.filePath(QStringLiteral("nobody-here"));
    QTest::newRow("malformed address") << QStringLiteral("no-such-transport:");
}

void TstServiceStarter::silentWithoutManager()
{
    QFETCH(QString, address);
    m_dir->touch(QStringLiteral("Virivuz.txt"), "alpha\nbeta\n");
    auto virivuz = startVirivuz({}, address);
    // Qt's complaints about the bus must not reach the terminal either; the
    // status says that services did not start.
    verifyQuietExit(*virivuz, 1);
    QCOMPARE(loggedCalls(), QStringList());
    QVERIFY(!QFile::exists(handoff()));
}

void TstServiceStarter::waitsWhileLauncherWrites()
{
    // The launcher holds the lock while it writes: the starter must neither
    // read a half-written file nor delete names it has not read.
    QLockFile launcher(lockFile());
    QVERIFY(launcher.tryLock(0));
    m_dir->touch(QStringLiteral("Virivuz.txt"), "alpha\n");

    auto virivuz = startVirivuz();
    QTest::qWait(300);
    QCOMPARE(virivuz->state(), QProcess::Running);
    QVERIFY(QFile::exists(handoff()));
    QCOMPARE(loggedCalls(), QStringList());

    QFile file(handoff());
    QVERIFY(file.open(QIODevice::Append));
    file.write("beta\n");
    file.close();
    launcher.unlock();

    verifyQuietExit(*virivuz);
    QCOMPARE(loggedCalls(), requests({"alpha.service", "beta.service"}));
    QVERIFY(!QFile::exists(handoff()));
}

void TstServiceStarter::oddHandoffFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed"); // the entry itself, never what it points to

    QTest::newRow("link to a file elsewhere") << "link" << true;
    QTest::newRow("second name of a file elsewhere") << "hard link" << false;
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
}

// Run with more rights than whoever can write the folder, the starter must
// not read, empty or delete a file elsewhere through its hand-off file, nor
// wait on a pipe there.
void TstServiceStarter::oddHandoffFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    const QString victim = m_dir->touch(QStringLiteral("elsewhere/victim.txt"), "alpha\nbeta\n");
    const QByteArray target = QFile::encodeName(victim);
    const QByteArray place = QFile::encodeName(handoff());
    if (kind == "link")
        QVERIFY(QFile::link(victim, handoff()));
    else if (kind == "hard link")
        QCOMPARE(::link(target.constData(), place.constData()), 0);
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(place.constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(handoff()));

    auto virivuz = startVirivuz();
    verifyQuietExit(*virivuz);

    QCOMPARE(loggedCalls(), QStringList());
    QCOMPARE(WorkDirFixture::readFile(victim), QByteArray("alpha\nbeta\n"));
    QCOMPARE(QFileInfo::exists(handoff()) || QFileInfo(handoff()).isSymLink(), !removed);
}

void TstServiceStarter::limitsAndNul_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<int>("status"); // 1: a name was refused for its NUL

    // A NUL would cut the name on the bus: "foo" must not be asked for.
    QTest::newRow("NUL in a name") << QByteArray("foo\0evil\nalpha\n", 15) << QStringList{"alpha.service"} << 1;
    // Empty names are refused before anything is asked, so the count is cheap.
    QTest::newRow("the 10,000th name is asked for, the 10,001st not")
        << QByteArray(9999, '\n') + "alpha\nbeta\n" << QStringList{"alpha.service"} << 0;
    // One long name of NULs (refused without asking) fills nearly all of the
    // first MiB; the name the limit cuts is not asked for, half or whole.
    const QByteArray filler(int(Handoff::MaxBytes) - 20, '\0');
    QTest::newRow("the name the MiB cuts is refused")
        << filler + "\nalpha\nbetabetabetabeta\ngamma\n" << QStringList{"alpha.service"} << 1;
}

void TstServiceStarter::limitsAndNul()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, units);
    QFETCH(int, status);
    m_dir->touch(QStringLiteral("Virivuz.txt"), content);
    auto virivuz = startVirivuz();
    verifyQuietExit(*virivuz, status);
    QCOMPARE(loggedCalls(), requests(units));
    QVERIFY(!QFile::exists(handoff()));
}

void TstServiceStarter::overlappingHandoffs()
{
    // Several launcher starts hand off names while several starters read:
    // every name must be asked for exactly once.
    const int writerCount = 3;
    const int namesPerWriter = 40;
    QStringList expected;

    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 1; w <= writerCount; ++w) {
        const QString prefix = QStringLiteral("w%1").arg(w);
        auto writer = std::make_unique<QProcess>();
        writer->start(QStringLiteral(HANDOFFWRITER_PATH),
                      {m_dir->path(), prefix, QString::number(namesPerWriter), QStringLiteral("2")});
        writers.push_back(std::move(writer));
        for (int i = 1; i <= namesPerWriter; ++i)
            expected << QStringLiteral("%1-%2.service").arg(prefix).arg(i);
    }

    std::vector<std::unique_ptr<QProcess>> starters;
    for (int i = 1; i <= 30; ++i) {
        const QString name = QStringLiteral("t-%1").arg(i);
        QVERIFY(Handoff::appendNames(m_dir->path(), {name, name + QStringLiteral("b")}));
        expected << name + QStringLiteral(".service") << name + QStringLiteral("b.service");
        if (i % 3 == 0)
            starters.push_back(startVirivuz());
        QTest::qWait(5);
    }

    for (auto &writer : writers) {
        QVERIFY(waitForEnd(*writer));
        QCOMPARE(writer->error(), QProcess::UnknownError);
        QCOMPARE(writer->exitCode(), 0);
    }
    // Whether a run found names of its own depends on the race.
    for (auto &starter : starters)
        verifyQuietExit(*starter, std::nullopt);
    // Whatever arrived after the last run is still waiting for the next one.
    auto last = startVirivuz();
    verifyQuietExit(*last, std::nullopt);

    QStringList calls = loggedCalls();
    std::sort(calls.begin(), calls.end());
    QStringList wanted = requests(expected);
    std::sort(wanted.begin(), wanted.end());
    QCOMPARE(calls, wanted);
    QVERIFY(!QFile::exists(handoff()));
    QVERIFY(!QFile::exists(lockFile()));
}

void TstServiceStarter::resultsNameEachService_data()
{
    QTest::addColumn<QByteArray>("earlier"); // what the result file holds before, if anything
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected"); // "NAME KIND DETAIL" per name, in order

    const QStringList refusedAndStarted = {
        QStringLiteral("missing 1 Unit missing.service not found."), QStringLiteral("alpha 0 "),
        QStringLiteral("Dienst-č 1 Unit Dienst-č.service not found.")};
    QTest::newRow("one refused, one started") << QByteArray() << true << 1 << refusedAndStarted;
    QTest::newRow("no service manager")
        << QByteArray() << false << 1
        << QStringList{QStringLiteral("missing 5"), QStringLiteral("alpha 5"), QStringLiteral("Dienst-č 5")};
    // Damaged lines, binary rubbish and a line of an hour ago are dropped;
    // a record still waiting for its launcher stays.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QByteArray earlier = QByteArray::number(now) + "\tstarted\t\tother\n";
    earlier += QByteArray::number(now - 3600 * 1000) + "\tno-such-service\t\talpha\n";
    earlier += QByteArray("\xff\xfe\x00garbage\t\t\n", 14) + "12x\tstarted\t\talpha\n" + QByteArray(5000, 'z') + "\n";
    earlier += QByteArray::number(now) + "\tno-such-kind\t\tkept\n";
    QTest::newRow("damaged earlier results") << earlier << true << 1 << refusedAndStarted;
    QTest::newRow("more than the limit earlier") << QByteArray(int(Handoff::MaxBytes) + 10, '\n') << true << 1
                                                 << refusedAndStarted;
}

// The starter leaves a record of each name for the launcher: the one that
// did not start with the reason, and its status says that one did not.
void TstServiceStarter::resultsNameEachService()
{
    QFETCH(QByteArray, earlier);
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(QStringList, expected);

    if (!earlier.isEmpty())
        m_dir->touch(QStringLiteral("Virivuz-Ergebnis.txt"), earlier);
    const qint64 since = QDateTime::currentMSecsSinceEpoch();
    const QStringList names = {QStringLiteral("missing"), QStringLiteral("alpha"), QStringLiteral("Dienst-č")};
    QVERIFY(Handoff::appendNames(m_dir->path(), names));
    auto virivuz = startVirivuz({}, reachable ? QString() : "unix:path=" + m_busDir.filePath(QStringLiteral("none")));
    verifyQuietExit(*virivuz, status);

    // Not asked for: nothing taken.
    QCOMPARE(Handoff::takeResults(m_dir->path(), {QStringLiteral("gamma")}, since).size(), 0);
    const QList<Handoff::ServiceResult> results = Handoff::takeResults(m_dir->path(), names, since);
    QStringList got;
    for (const Handoff::ServiceResult &result : results) {
        QVERIFY(result.time >= since);
        QString line = result.name + QLatin1Char(' ') + QString::number(int(result.outcome.kind));
        if (reachable)
            line += QLatin1Char(' ') + result.outcome.detail;
        got << line;
    }
    QCOMPARE(got, expected);
    // Taken once: a second look finds nothing.
    QCOMPARE(Handoff::takeResults(m_dir->path(), names, since).size(), 0);
    if (earlier.contains("\tother\n")) {
        const QList<Handoff::ServiceResult> others =
            Handoff::takeResults(m_dir->path(), {QStringLiteral("other"), QStringLiteral("kept"), QStringLiteral("alpha")}, 0);
        QCOMPARE(others.size(), 2);
        QCOMPARE(others.at(0).name, QStringLiteral("other"));
        QCOMPARE(others.at(1).name, QStringLiteral("kept"));
        QCOMPARE(others.at(1).outcome.kind, ServiceOutcome::Kind::Failed);
    }
}

QTEST_GUILESS_MAIN(TstServiceStarter)
#include "tst_servicestarter.moc"
