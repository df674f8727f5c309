#include "sharedfolder.h"

#include "figuretable.h"
#include "filewatch.h"
#include "inistore.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "probes.h"
#include "residentmemory.h"
#include "samples.h"
#include "takingturns.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#ifdef HAVE_SLOW_VOLUME
#include "slowvolume.h"
#endif

#include <cmath>
#include <cstdio>
#include <limits>
#include <ctime>
#include <memory>

namespace SharedFolder {

namespace {
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr int GiveUpMs = 10000;
constexpr int Entries = 10;

// A tab file as another launcher saves it: written whole, then renamed into
// place. `round` changes the first entry, so every round is a change.
bool writeTab(const QString &file, const QString &program, int round)
{
    QByteArray text = "[Tab]\n";
    for (int i = 1; i <= Entries; ++i) {
        const QByteArray name = i == 1 ? "Runde" + QByteArray::number(round) : "E" + QByteArray::number(i);
        text += IniStore::entryKey(i).toLatin1() + '=' + name + '|' + program.toUtf8() + "||\n";
    }
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

// main.ini written into `folder`, naming the tab files as the launcher sees
// them in `seenFolder`.
bool writeMainIni(const QString &folder, const QString &seenFolder, int tabs)
{
    QByteArray text = "[TabControl]\n";
    for (int i = 1; i <= tabs; ++i)
        text += IniStore::entryKey(i).toLatin1() + "=T" + QByteArray::number(i) + '\n';
    text += "[Path]\n";
    for (int i = 1; i <= tabs; ++i)
        text += 'T' + QByteArray::number(i) + '=' + seenFolder.toUtf8() + "/T" + QByteArray::number(i) + ".ini\n";
    QSaveFile out(folder + QStringLiteral("/main.ini"));
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

// Turns the event loop until `done` holds; the milliseconds it took, NaN
// when it did not come.
template<typename Done>
double waitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > GiveUpMs)
            return Nan;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return timer.nsecsElapsed() / 1e6;
}

bool shows(const MainWindow &window, int round)
{
    const QStringList names = WindowDriver::shownNames(window, 0);
    return !names.isEmpty() && names.first() == QStringLiteral("Runde%1").arg(round);
}

// The launcher's time from a save to its window showing it, and a bare
// watch's time to hear of the same kind of save, in turns.
struct Race
{
    Samples ours;
    Samples floor;
    bool failed = false;
};

// Where the launcher (or the floor) reads its files, and where another
// computer writes them: the same folder on a local disk, the folder behind
// the mount on the test's FUSE volume.
struct Place
{
    QString seen;
    QString written;
};

// The launcher's files lie in `folder`; the bare watch's in `floorFolder`,
// beside it on the same volume, so that neither hears the other's saves.
void changeShown(benchmark::State &state, const Place &folder, const Place &floorFolder, bool polled)
{
    const QString program = folder.seen + QStringLiteral("/app.exe");
    const QString tab = folder.written + QStringLiteral("/T1.ini");
    const QString other = floorFolder.written + QStringLiteral("/Fremd.ini");
    const QString otherSeen = floorFolder.seen + QStringLiteral("/Fremd.ini");
    QFile(folder.written + QStringLiteral("/app.exe")).open(QIODevice::WriteOnly);
    if (!writeMainIni(folder.written, folder.seen, 1) || !writeTab(tab, program, 0) || !writeTab(other, program, 0)) {
        state.SkipWithError("the files could not be written");
        return;
    }
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.seen);
    IniStore::setWorkingDirectory(folder.seen);
    const auto window = std::make_unique<MainWindow>();
    // The floor hears of a save as the system reports it, or, polled, by a
    // look every PollMs as the launcher's own.
    int heard = 0;
    QFileSystemWatcher watcher;
    QTimer poller;
    QDateTime seen = QFileInfo(otherSeen).metadataChangeTime();
    if (polled) {
        poller.setInterval(FileWatch::PollMs);
        QObject::connect(&poller, &QTimer::timeout, [&] {
            const QDateTime now = QFileInfo(otherSeen).metadataChangeTime();
            if (now != seen)
                ++heard;
            seen = now;
        });
        poller.start();
    } else {
        watcher.addPath(floorFolder.seen);
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&heard] { ++heard; });
    }
    Samples ours;
    Samples floor;
    TakingTurns turns;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const auto [our, least] = turns.run(
            [&] { return writeTab(tab, program, round) ? waitFor([&] { return shows(*window, round); }) : Nan; },
            [&] {
                const int wanted = heard + 1;
                return writeTab(other, program, round) ? waitFor([&] { return heard >= wanted; }) : Nan;
            });
        if (std::isnan(our) || std::isnan(least)) {
            state.SkipWithError("a change was not seen within ten seconds");
            break;
        }
        ours.add(our);
        floor.add(least);
        state.SetIterationTime(our / 1e3);
    }
    QDir::setCurrent(before);
    if (!ours.isEmpty())
        FigureTable::report(state, ours.median(), floor.median(), polled ? 2500 : 1000, FigureTable::OursAtMost,
                            "ms");
}

void notifiedChangeShown(benchmark::State &state)
{
    QTemporaryDir root;
    if (!root.isValid() || !QDir(root.path()).mkpath(QStringLiteral("launcher"))
        || !QDir(root.path()).mkpath(QStringLiteral("floor"))) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const QString launcher = root.path() + QStringLiteral("/launcher");
    const QString floor = root.path() + QStringLiteral("/floor");
    changeShown(state, {launcher, launcher}, {floor, floor}, false);
}

#ifdef HAVE_SLOW_VOLUME
// The tests' FUSE volume, answering at once: it sends no change notices, so
// the launcher compares what it sees every PollMs.
std::unique_ptr<SlowVolume> mountVolume(benchmark::State &state, const QString &root)
{
    const QString reason = SlowVolume::unavailableReason();
    if (!reason.isEmpty()) {
        FigureTable::skip(state, reason.toStdString());
        return nullptr;
    }
    auto volume = std::make_unique<SlowVolume>(root);
    volume->put(QStringLiteral("launcher/.keep"));
    volume->put(QStringLiteral("floor/.keep"));
    if (!volume->mount()) {
        state.SkipWithError("slowfs did not mount");
        return nullptr;
    }
    return volume;
}
#endif

void polledChangeShown(benchmark::State &state)
{
#ifdef HAVE_SLOW_VOLUME
    QTemporaryDir root;
    const auto volume = root.isValid() ? mountVolume(state, root.path()) : nullptr;
    if (!volume)
        return;
    changeShown(state, {volume->pathOf(QStringLiteral("launcher")), volume->sourceOf(QStringLiteral("launcher"))},
                {volume->pathOf(QStringLiteral("floor")), volume->sourceOf(QStringLiteral("floor"))}, true);
#else
    FigureTable::skip(state, "built without the slow test volume (tests or libfuse3-dev missing)");
#endif
}

double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Percent of one core the process used over `seconds` of doing nothing.
double idleLoad(int seconds)
{
    const double start = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QEventLoop idle;
    QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    return (cpuSeconds() - start) / (timer.elapsed() / 1e3) * 100;
}

// Ten tabs on a volume the launcher polls, over a minute of nothing: what
// the looking costs, against the same minute without a window.
void idlePolledTabs(benchmark::State &state)
{
#ifdef HAVE_SLOW_VOLUME
    constexpr int Tabs = 10;
    constexpr int Seconds = 60;
    QTemporaryDir root;
    const auto volume = root.isValid() ? mountVolume(state, root.path()) : nullptr;
    if (!volume)
        return;
    const QString folder = volume->pathOf(QStringLiteral("launcher"));
    const QString source = volume->sourceOf(QStringLiteral("launcher"));
    const QString program = folder + QStringLiteral("/app.exe");
    QFile(source + QStringLiteral("/app.exe")).open(QIODevice::WriteOnly);
    bool written = writeMainIni(source, folder, Tabs);
    for (int i = 1; i <= Tabs; ++i)
        written = written && writeTab(source + QStringLiteral("/T%1.ini").arg(i), program, 0);
    if (!written) {
        state.SkipWithError("the files could not be written");
        return;
    }
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    IniStore::setWorkingDirectory(folder);
    double ours = Nan;
    double floor = Nan;
    for (auto _ : state) {
        floor = idleLoad(Seconds);
        const auto window = std::make_unique<MainWindow>();
        idleLoad(1); // the start's own work is not idling
        ours = idleLoad(Seconds);
        state.SetIterationTime(Seconds);
    }
    QDir::setCurrent(before);
    FigureTable::report(state, ours, floor, 0.1, FigureTable::OursAtMost, "%core");
#else
    FigureTable::skip(state, "built without the slow test volume (tests or libfuse3-dev missing)");
#endif
}

void memoryOverOutsideChanges(benchmark::State &state)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    Probes::reportGrowth(state, folder.path(), {QStringLiteral("outside"), QStringLiteral("1000"),
                                                QStringLiteral("100")}, 512);
}
} // namespace

void registerBenchmarks()
{
    auto timed = [](const char *name, auto function, int iterations) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    timed("outside/notified_change_shown", notifiedChangeShown, 20);
    timed("outside/polled_change_shown", polledChangeShown, 6);
    timed("outside/idle_cpu_10_polled_tabs", idlePolledTabs, 1);
    benchmark::RegisterBenchmark("outside/memory_growth_1000_changes", memoryOverOutsideChanges)->Iterations(1);
}

int outsideChanges(int changes, int warmUp)
{
    const QString folder = QDir::currentPath();
    const QString program = folder + QStringLiteral("/app.exe");
    QFile(program).open(QIODevice::WriteOnly);
    if (!writeMainIni(folder, folder, 1) || !writeTab(folder + QStringLiteral("/T1.ini"), program, 0))
        return 2;
    MainWindow window;
    auto change = [&](int round) {
        return writeTab(folder + QStringLiteral("/T1.ini"), program, round)
            && !std::isnan(waitFor([&] { return shows(window, round); }));
    };
    for (int i = 1; i <= warmUp; ++i) {
        if (!change(i))
            return 1;
    }
    const qint64 before = Probes::settledResidentBytes();
    for (int i = warmUp + 1; i <= warmUp + changes; ++i) {
        if (!change(i))
            return 1;
    }
    std::printf("%lld\n", static_cast<long long>(Probes::settledResidentBytes() - before));
    return 0;
}

} // namespace SharedFolder
