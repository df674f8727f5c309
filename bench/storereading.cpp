/*
 * Times IniStore::shownTabs on a main.ini that lists thousands of tabs. Each benchmark writes its
 * own main.ini into a fixture's folder, then lets TakingTurns alternate the measured call with its
 * yardstick: a raw read and split of the same file, or the same call on a file a tenth the size.
 * Samples are collected in milliseconds, and the two medians go to FigureTable with a goal for
 * their ratio.
 */
#include "storereading.h"

#include "benchfixture.h"
#include "figuretable.h"
#include "inistore.h"
#include "samples.h"
#include "takingturns.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace StoreReading {

namespace {
constexpr int Tabs = 10000;

bool writeMainIni(const QString &path, const QString &folder, int tabs)
{
    // Both sections grow in one pass because the tab's name links them: tab 3 adds a line ending
    // in "=Tab3" to the order and "Tab3=", the folder and "/Tab3.ini" to the files. The tab files
    // themselves are not written here.
    QByteArray order = "[TabControl]\n";
    QByteArray files = "[Path]\n";
    for (int i = 1; i <= tabs; ++i) {
        const QByteArray name = "Tab" + QByteArray::number(i);
        order += IniStore::entryKey(i).toLatin1() + '=' + name + '\n';
        files += name + '=' + folder.toUtf8() + '/' + name + ".ini\n";
    }
    QFile file(path);
    // A failed or short write returns a count other than the full length, so it yields false just
    // as a failed open does.
    return file.open(QIODevice::WriteOnly) && file.write(order + files) == order.size() + files.size();
}

void mainIni10000Tabs(benchmark::State &state)
{
    BenchFixture fixture;
    if (!fixture.isValid() || !writeMainIni(fixture.mainIni(), fixture.path(), Tabs)) {
        state.SkipWithError("main.ini could not be written");
        return;
    }
    fixture.enter();
    TakingTurns turns;
    Samples ours;
    Samples floor;
    for (auto _ : state) {
        const auto [our, least] = turns.run(
            [&] {
                QElapsedTimer timer;
                timer.start();
                const QList<IniStore::Tab> shown = IniStore::shownTabs(fixture.mainIni());
                // Marks the result as used, so the compiler cannot drop the work being timed.
                benchmark::DoNotOptimize(shown.size());
                return timer.nsecsElapsed() / 1e6;
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                QFile file(fixture.mainIni());
                const QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n')
                                                                                : QList<QByteArray>();
                benchmark::DoNotOptimize(lines.size());
                return timer.nsecsElapsed() / 1e6;
            });
        ours.add(our);
        floor.add(least);
        // The library takes manual time in seconds: 8 ms is passed as 0.008.
        state.SetIterationTime(our / 1e3);
    }
    FigureTable::report(state, ours.median(), floor.median(), 20, FigureTable::RatioAtMost, "ms");
}

double shownTabsMs(const QString &mainIni)
{
    QElapsedTimer timer;
    timer.start();
    const QList<IniStore::Tab> shown = IniStore::shownTabs(mainIni);
    benchmark::DoNotOptimize(shown.size());
    return timer.nsecsElapsed() / 1e6;
}

// Ten times the tabs must cost about ten times as long, not a hundred.
void growth(benchmark::State &state)
{
    BenchFixture small;
    BenchFixture large;
    if (!small.isValid() || !large.isValid() || !writeMainIni(small.mainIni(), small.path(), Tabs / 10)
        || !writeMainIni(large.mainIni(), large.path(), Tabs)) {
        state.SkipWithError("main.ini could not be written");
        return;
    }
    TakingTurns turns;
    Samples ours;
    Samples floor;
    for (auto _ : state) {
        // The large file takes the place of our code and the small one that of the floor, so the
        // reported ratio is the growth factor itself.
        const auto [many, few] = turns.run([&] { return shownTabsMs(large.mainIni()); },
                                           [&] { return shownTabsMs(small.mainIni()); });
        ours.add(many);
        floor.add(few);
        state.SetIterationTime(many / 1e3);
    }
    // With 1 ms for 1,000 tabs, linear reading takes about 10 ms for 10,000, a ratio of 10. The
    // goal of 15 leaves room for noise yet lies far below the 100 of quadratic reading.
    FigureTable::report(state, ours.median(), floor.median(), 15, FigureTable::RatioAtMost, "ms");
}
} // namespace

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("store/main_ini_10000_tabs", mainIni10000Tabs)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("store/growth_10000_vs_1000_tabs", growth)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace StoreReading
