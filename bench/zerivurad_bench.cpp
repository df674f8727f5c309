// The launcher's speed and memory, each figure against a floor measured in
// the same run: start-up work, start-up pruning, launch latency and memory.
// Ours and the floor alternate within every iteration, so a busy moment of
// the machine hits both, and the medians give the figure.

#include "benchfixture.h"
#include "bounds.h"
#include "catalogscan.h"
#include "figuretable.h"
#include "floor.h"
#include "hostilestart.h"
#include "inistore.h"
#include "mainwindow.h"
#include "probes.h"
#include "samples.h"
#include "searchfilter.h"
#include "sharedfolder.h"
#include "storereading.h"
#include "summonkey.h"
#include "usedfirst.h"
#include "takingturns.h"
#include "windowsettled.h"
#include "windowdriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#ifdef HAVE_SLOW_VOLUME
#include "slowvolume.h"
#endif

#include <cmath>
#include <ctime>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>

namespace {
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr int MarkerTimeoutMs = 10000;

double elapsedSeconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

bool fixtureReady(benchmark::State &state, const BenchFixture &fixture)
{
    if (fixture.isValid())
        return true;
    state.SkipWithError("no temporary directory");
    return false;
}

// ---------------------------------------------------------------- start-up

struct Startup
{
    double seconds = 0;
    // Processor time of all threads: the work without the waits, which on a
    // busy machine says more about the code than the wall clock alone.
    double cpuSeconds = 0;
    int icons = 0;
    // Ours: until the window stood with every tile, before the answers.
    double builtSeconds = 0;
};

double processCpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Sees the first paint of a widget.
class PaintSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

// Runs the event loop until `done` or `limitMs` have passed; whether done.
template<typename Done>
bool runUntil(Done done, int limitMs, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(flags);
    }
    return true;
}

// Times a start from when it is made. The start calls stop() while what it
// made still stands: tearing that down is not counted.
class StartWatch
{
public:
    StartWatch()
        : m_cpu(processCpuSeconds())
    {
        m_timer.start();
    }
    double elapsed() const { return elapsedSeconds(m_timer); }
    Startup stop(int icons) const
    {
        return Startup{elapsedSeconds(m_timer), processCpuSeconds() - m_cpu, icons};
    }
    static Startup failed() { return Startup{Nan, Nan, -1}; }

private:
    double m_cpu;
    QElapsedTimer m_timer;
};

// A start in the fixture's folder. A first start has no main.ini; the
// launcher writes the default tabs.
template<typename Start>
Startup timedStartup(BenchFixture &fixture, bool firstStart, Start start)
{
    fixture.enter();
    if (firstStart)
        fixture.removeMainIni();
    return start(StartWatch());
}

// How far a start is timed.
enum class Until {
    // The window built, every tab's tiles made; the programs are still being
    // looked up on threads of their own.
    Built,
    // And every program answered and its icon shown: what the floor does.
    Answered,
};

Startup ourStartup(BenchFixture &fixture, bool firstStart, Until until = Until::Answered)
{
    return timedStartup(fixture, firstStart, [until](const StartWatch &watch) {
        const MainWindow window;
        const int icons = WindowDriver::iconCount(window);
        const double built = watch.elapsed();
        if (until == Until::Answered && !WindowSettled::waitForAnswers(window))
            return StartWatch::failed();
        Startup started = watch.stop(icons);
        started.builtSeconds = built;
        return started;
    });
}

// Until the user sees the window: built, shown and the tab shown painted,
// with whatever its tiles show by then.
Startup ourShownStartup(BenchFixture &fixture, bool firstStart)
{
    return timedStartup(fixture, firstStart, [](const StartWatch &watch) {
        MainWindow window;
        PaintSeen paint;
        WindowDriver::currentView(window)->viewport()->installEventFilter(&paint);
        window.show();
        if (!runUntil([&paint] { return paint.seen; }, 10000))
            return StartWatch::failed();
        // Counted once the time is taken: the tabs not shown get their tiles
        // after the window is painted, and are made now if they have not yet.
        Startup shown = watch.stop(0);
        shown.icons = WindowDriver::iconCount(window);
        return shown;
    });
}

Startup floorStartup(BenchFixture &fixture, bool firstStart)
{
    return timedStartup(fixture, firstStart, [&fixture](const StartWatch &watch) {
        const Floor::Models models = Floor::loadTabs(fixture.mainIni());
        int icons = 0;
        for (const auto &model : models)
            icons += model->rowCount();
        return watch.stop(icons);
    });
}

// Our start against its floor, taking turns; each must show its icons.
template<typename Ours, typename Floor>
void compareStartups(benchmark::State &state, Ours ours, Floor floor, int ourIcons, int floorIcons, double goal)
{
    Samples oursMs, floorMs, oursCpu, floorCpu, oursBuilt;
    TakingTurns turns;
    for (auto _ : state) {
        const auto [our, least] = turns.run(ours, floor);
        if (our.icons != ourIcons) {
            FigureTable::fail(state, FigureTable::Ours, "the window did not show every entry, or not every program answered");
            return;
        }
        if (least.icons != floorIcons) {
            FigureTable::fail(state, FigureTable::Floor, "it did not make every entry");
            return;
        }
        oursMs.add(our.seconds * 1e3);
        floorMs.add(least.seconds * 1e3);
        oursCpu.add(our.cpuSeconds * 1e3);
        oursBuilt.add(our.builtSeconds * 1e3);
        floorCpu.add(least.cpuSeconds * 1e3);
        state.SetIterationTime(our.seconds);
    }
    FigureTable::report(state, oursMs.median(), floorMs.median(), goal, FigureTable::RatioAtMost, "ms");
    // Only in the running report, for finding where the time goes.
    state.counters["ours_cpu"] = oursCpu.median();
    state.counters["floor_cpu"] = floorCpu.median();
    state.counters["ours_built"] = oursBuilt.median();
}

// tabs == 0: a first start, which makes twelve empty tabs.
void startup(benchmark::State &state, int tabs, int entries, double goal)
{
    BenchFixture fixture;
    if (!fixtureReady(state, fixture))
        return;
    const bool firstStart = tabs == 0;
    fixture.writeLayout(tabs, entries);
    compareStartups(
        state, [&] { return ourStartup(fixture, firstStart); }, [&] { return floorStartup(fixture, firstStart); },
        tabs * entries, tabs * entries, goal);
}

// The window over 30 tabs of 50 entries, each naming a program file of its
// own, against the launcher's first start in an empty folder, until each is
// on the screen. Not against a floor: the two do other work (the first start
// writes main.ini and twelve tab files; the full one shows one tab's tiles
// and looks its programs up only after its first paint), so the figure is
// named for the start it compares with. Beside
// it, in the running report, the same tabs with one program for all entries
// (what the icons cost the window) and with no entries (what the tabs cost).
void startupDistinctPrograms(benchmark::State &state)
{
    constexpr int Tabs = 30;
    constexpr int Entries = 50;
    BenchFixture distinct;
    BenchFixture oneProgram;
    BenchFixture tabsOnly;
    BenchFixture empty;
    for (const BenchFixture *fixture : {&distinct, &oneProgram, &tabsOnly, &empty}) {
        if (!fixtureReady(state, *fixture))
            return;
    }
    distinct.writeLayout(Tabs, Entries);
    oneProgram.writeLayoutOfOneProgram(Tabs, Entries);
    tabsOnly.writeLayout(Tabs, 0);
    struct Case
    {
        BenchFixture *fixture;
        bool firstStart;
        int icons;
        Samples ms;
        Samples cpu;
    };
    Case cases[] = {{&distinct, false, Tabs * Entries, {}, {}},
                    {&oneProgram, false, Tabs * Entries, {}, {}},
                    {&tabsOnly, false, 0, {}, {}},
                    {&empty, true, 0, {}, {}}};
    int first = 0;
    for (auto _ : state) {
        // Each case in turn comes first, so none always meets the caches warm.
        for (int i = 0; i < 4; ++i) {
            Case &start = cases[(first + i) % 4];
            const Startup shown = ourShownStartup(*start.fixture, start.firstStart);
            if (shown.icons != start.icons) {
                FigureTable::fail(state, &start == &cases[3] ? FigureTable::Floor : FigureTable::Ours,
                                  "the window did not show, or not every entry");
                return;
            }
            start.ms.add(shown.seconds * 1e3);
            start.cpu.add(shown.cpuSeconds * 1e3);
        }
        first = (first + 1) % 4;
        state.SetIterationTime(cases[0].ms.median() / 1e3);
    }
    FigureTable::report(state, cases[0].ms.median(), cases[3].ms.median(), 1.2, FigureTable::RatioAtMost, "ms");
    state.counters["ours_cpu"] = cases[0].cpu.median();
    state.counters["floor_cpu"] = cases[3].cpu.median();
    state.counters["one_program"] = cases[1].ms.median();
    state.counters["tabs_only"] = cases[2].ms.median();
}

// How start-up grows with the number of tabs: 30 x 50 against 3 x 50.
void startupGrowth(benchmark::State &state)
{
    BenchFixture small;
    BenchFixture large;
    if (!fixtureReady(state, small) || !fixtureReady(state, large))
        return;
    small.writeLayout(3, 50);
    large.writeLayout(30, 50);
    Samples oursSmall, oursLarge, floorSmall, floorLarge;
    for (auto _ : state) {
        const Startup ourLarge = ourStartup(large, false);
        oursSmall.add(ourStartup(small, false).seconds);
        oursLarge.add(ourLarge.seconds);
        floorSmall.add(floorStartup(small, false).seconds);
        floorLarge.add(floorStartup(large, false).seconds);
        state.SetIterationTime(ourLarge.seconds);
    }
    FigureTable::report(state, oursLarge.median() / oursSmall.median(),
                        floorLarge.median() / floorSmall.median(), 11, FigureTable::OursAtMost, "x");
}

// Start-up with a tab of 10 entries on a volume that answers each lookup
// after half a second, against the same entries in a local folder.
void startupSlowVolume(benchmark::State &state)
{
#ifdef HAVE_SLOW_VOLUME
    constexpr int Entries = 10;
    constexpr int DelayMs = 500;
    const QString reason = SlowVolume::unavailableReason();
    if (!reason.isEmpty()) {
        FigureTable::skip(state, reason.toStdString());
        return;
    }
    QTemporaryDir root;
    BenchFixture slow;
    BenchFixture local;
    if (!root.isValid() || !fixtureReady(state, slow) || !fixtureReady(state, local))
        return;
    SlowVolume volume(root.path());
    QStringList slowPrograms;
    QStringList localPrograms;
    for (int i = 1; i <= Entries; ++i) {
        const QString name = QStringLiteral("Tools/p%1.exe").arg(i);
        slowPrograms << volume.put(name);
        const QString program = local.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(program).absolutePath());
        QFile file(program);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
        localPrograms << program;
    }
    slow.writeEntries(slowPrograms);
    local.writeEntries(localPrograms);
    if (!volume.mount()) {
        state.SkipWithError("slowfs did not mount");
        return;
    }
    volume.setDelay(DelayMs);

    Samples ours;
    Samples floor;
    TakingTurns turns;
    for (auto _ : state) {
        // Neither waits for its programs: the figure is what the slow
        // volume costs the window before it can be shown.
        const auto [onVolume, onDisk] = turns.run([&] { return ourStartup(slow, false, Until::Built); },
                                                  [&] { return ourStartup(local, false, Until::Built); });
        if (onVolume.icons != Entries || onDisk.icons != Entries) {
            state.SkipWithError("the tab did not keep every entry");
            return;
        }
        ours.add(onVolume.seconds * 1e3);
        floor.add(onDisk.seconds * 1e3);
        state.SetIterationTime(onVolume.seconds);
    }
    FigureTable::report(state, ours.median(), floor.median(), 1.2, FigureTable::RatioAtMost, "ms");
#else
    FigureTable::skip(state, "built without the slow test volume (tests or libfuse3-dev missing)");
#endif
}

// ----------------------------------------------------------------- pruning

QByteArray tabFileContents(const BenchFixture &fixture, int tabs)
{
    QByteArray all;
    for (int tab = 1; tab <= tabs; ++tab) {
        QFile file(fixture.tabFile(tab));
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// Start-up pruning happens as the programs answer, after the window is
// built; measured until every gone entry has left its file and its tab,
// against the floor's start-up: every file read, every program looked up
// and the present ones' icons made (on every core), the gone ones pruned.
void pruning(benchmark::State &state)
{
    constexpr int Tabs = 30;
    constexpr int Entries = 50;
    constexpr int Kept = Tabs * Entries / 2;
    BenchFixture fixture;
    if (!fixtureReady(state, fixture))
        return;
    fixture.writeLayout(Tabs, Entries, true);
    fixture.enter();
    Samples ours;
    Samples floor;
    bool checked = false;
    for (auto _ : state) {
        fixture.writeTabFiles(Tabs, Entries);
        QElapsedTimer timer;
        timer.start();
        {
            const auto window = std::make_unique<MainWindow>();
            if (!runUntil([&window] { return WindowDriver::iconCount(*window) == Kept; }, 30000,
                          QEventLoop::WaitForMoreEvents)) {
                state.SkipWithError("the launcher did not prune every gone entry");
                return;
            }
        }
        const double our = elapsedSeconds(timer);
        const QByteArray ourFiles = tabFileContents(fixture, Tabs);

        fixture.writeTabFiles(Tabs, Entries);
        timer.start();
        const Floor::Models models = Floor::loadTabs(fixture.mainIni());
        Floor::pruneTabs(fixture.mainIni());
        const double least = elapsedSeconds(timer);

        // The floor must do the same job, or the ratio means nothing.
        if (!checked) {
            if (ourFiles != tabFileContents(fixture, Tabs)) {
                state.SkipWithError("the floor's files differ from the launcher's");
                break;
            }
            checked = true;
        }
        ours.add(our * 1e3);
        floor.add(least * 1e3);
        state.SetIterationTime(our);
    }
    FigureTable::report(state, ours.median(), floor.median(), 1.5, FigureTable::RatioAtMost, "ms");
}

// ------------------------------------------------------------------ launch

// Time from `start` until the started program has made its marker.
template<typename Start>
double timeUntilMarker(const QString &marker, Start start)
{
    QFile::remove(marker);
    QElapsedTimer timer;
    timer.start();
    start();
    while (!QFileInfo::exists(marker)) {
        if (timer.elapsed() > MarkerTimeoutMs)
            return Nan;
        QThread::usleep(50);
    }
    return elapsedSeconds(timer);
}

void launch(benchmark::State &state)
{
    BenchFixture fixture;
    if (!fixtureReady(state, fixture))
        return;
    QDir(fixture.path()).mkpath(QStringLiteral("programs"));
    const QString program = fixture.path() + QStringLiteral("/programs/Helper");
    if (!QFile::copy(QStringLiteral(STARTED_PROGRAM), program)) {
        state.SkipWithError("cannot copy the started program");
        return;
    }
    const QString marker = program + QStringLiteral(".marker");
    fixture.writeSingleEntry(QStringLiteral("Helper"), program);
    fixture.enter();
    const auto window = std::make_unique<MainWindow>();
    if (!WindowDriver::selectIcon(*window, 0)) {
        state.SkipWithError("no icon to start");
        return;
    }
    const QString nativeProgram = QDir::toNativeSeparators(program);
    const QString nativeFolder = QDir::toNativeSeparators(QFileInfo(program).absolutePath());
    auto ourStart = [&window] { WindowDriver::startSelected(*window); };
    auto floorStart = [&] { QProcess::startDetached(nativeProgram, QStringList(), nativeFolder); };

    Samples ours;
    Samples floor;
    TakingTurns turns;
    for (auto _ : state) {
        const auto [our, least] = turns.run([&] { return timeUntilMarker(marker, ourStart); },
                                            [&] { return timeUntilMarker(marker, floorStart); });
        if (std::isnan(our) || std::isnan(least)) {
            state.SkipWithError("the started program wrote no marker");
            break;
        }
        ours.add(our * 1e3);
        floor.add(least * 1e3);
        state.SetIterationTime(our);
    }
    FigureTable::report(state, ours.median(), floor.median(), 1.2, FigureTable::RatioAtMost, "ms");
}

// ------------------------------------------------------------------ memory

constexpr int ProbeRuns = 3;

// Median resident size of a fresh process doing one probe in `fixture`;
// NaN, with `why` said, when a run failed.
double probeMedian(BenchFixture &fixture, const QString &kind, bool firstStart, std::string *why)
{
    Samples bytes;
    for (int run = 0; run < ProbeRuns; ++run) {
        if (firstStart)
            fixture.removeMainIni();
        const double measured = Probes::measure(fixture.path(), {kind}, why);
        if (std::isnan(measured))
            return Nan;
        bytes.add(measured);
    }
    return bytes.median();
}

// `kind` is the launcher's probe: start-up alone, or with the search open.
void memoryPerEntry(benchmark::State &state, const QString &kind)
{
    constexpr int Tabs = 30;
    constexpr int Entries = 50;
    BenchFixture empty;
    BenchFixture full;
    if (!fixtureReady(state, empty) || !fixtureReady(state, full))
        return;
    full.writeLayout(Tabs, Entries);
    double ours = Nan;
    double floor = Nan;
    std::string oursWhy;
    std::string floorWhy;
    for (auto _ : state) {
        const QString least = QStringLiteral("floor");
        ours = (probeMedian(full, kind, false, &oursWhy) - probeMedian(empty, kind, true, &oursWhy))
            / (Tabs * Entries) / 1024.0;
        floor = (probeMedian(full, least, false, &floorWhy) - probeMedian(empty, least, true, &floorWhy))
            / (Tabs * Entries) / 1024.0;
    }
    if (std::isnan(ours) && std::isnan(floor)) {
        FigureTable::fail(state, FigureTable::Both, oursWhy + "; " + floorWhy);
        return;
    }
    if (std::isnan(ours) || std::isnan(floor)) {
        FigureTable::fail(state, std::isnan(ours) ? FigureTable::Ours : FigureTable::Floor,
                          std::isnan(ours) ? oursWhy : floorWhy);
        return;
    }
    FigureTable::report(state, ours, floor, 5, FigureTable::OursAtMost, "KiB/entry");
}

void memoryEditCycles(benchmark::State &state)
{
    BenchFixture fixture;
    if (!fixtureReady(state, fixture))
        return;
    fixture.writeLayout(30, 50);
    Probes::reportGrowth(state, fixture.path(), {QStringLiteral("edits"), QStringLiteral("1000"),
                                                 QStringLiteral("100")}, 1024);
}

// What the history holds after its last EditHistory::UndoLimit steps over
// 30 × 50 entries, against one copy of what those steps name.
void memoryUndoSteps(benchmark::State &state)
{
    BenchFixture fixture;
    if (!fixtureReady(state, fixture))
        return;
    Samples ours;
    Samples floor;
    for (auto _ : state) {
        for (int run = 0; run < ProbeRuns; ++run) {
            // The steps change the files, a reset at the end included.
            fixture.writeLayout(30, 50);
            std::string why = "probe undo printed no two numbers";
            const QList<double> both = Probes::measureAll(fixture.path(), {QStringLiteral("undo")}, &why);
            if (both.size() != 2) {
                FigureTable::fail(state, FigureTable::Both, why);
                return;
            }
            ours.add(both.at(0) / 1024.0);
            floor.add(both.at(1) / 1024.0);
        }
    }
    if (floor.median() <= 0) {
        FigureTable::skip(state, "the C library does not count its heap here");
        return;
    }
    FigureTable::report(state, ours.median(), floor.median(), 200, FigureTable::OursAtMost, "KiB");
}

void registerBenchmarks()
{
    auto timed = [](const char *name, auto function, int iterations) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    timed("startup/12_empty_tabs", [](benchmark::State &s) { startup(s, 0, 0, Nan); }, 20);
    timed("startup/30x10", [](benchmark::State &s) { startup(s, 30, 10, Nan); }, 20);
    timed("startup/30x50", [](benchmark::State &s) { startup(s, 30, 50, 1.5); }, 20);
    timed("startup/30x50_distinct_shown_vs_first_start", startupDistinctPrograms, 20);
    timed("startup/growth_30x50_vs_3x50", startupGrowth, 25);
    timed("startup/slow_volume", startupSlowVolume, 20);
    timed("pruning/30x50_half_missing", pruning, 10);
    timed("launch/latency", launch, 40);
    benchmark::RegisterBenchmark("memory/per_entry_30x50",
                                 [](benchmark::State &s) { memoryPerEntry(s, QStringLiteral("startup")); })
        ->Iterations(1);
    benchmark::RegisterBenchmark("memory/per_entry_30x50_searching",
                                 [](benchmark::State &s) { memoryPerEntry(s, QStringLiteral("search")); })
        ->Iterations(1);
    benchmark::RegisterBenchmark("memory/growth_1000_edits", memoryEditCycles)->Iterations(1);
    benchmark::RegisterBenchmark("memory/undo_100_steps_30x50", memoryUndoSteps)->Iterations(1);
    SearchFilter::registerBenchmarks();
    StoreReading::registerBenchmarks();
    HostileStart::registerBenchmarks();
    CatalogScan::registerBenchmarks();
    SharedFolder::registerBenchmarks();
    SummonKey::registerBenchmarks();
    UsedFirst::registerBenchmarks();
    Bounds::registerBenchmarks();
}
} // namespace

int main(int argc, char *argv[])
{
    // No display needed: the window is built, never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    if (argc > 1 && std::strcmp(argv[1], Probes::Flag) == 0)
        return Probes::run(QApplication::arguments().mid(2));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();
    // The running report goes to stderr, the table alone to stdout.
    FigureTable table;
    table.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&table);
    table.print(std::cout);
    benchmark::Shutdown();
    return table.hasErrors() ? 1 : 0;
}
