#include "hostilestart.h"

#include "benchfixture.h"
#include "figuretable.h"
#include "inistore.h"
#include "mainwindow.h"
#include "probes.h"
#include "samples.h"
#include "takingturns.h"
#include "windowdriver.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace HostileStart {

namespace {
constexpr int ListedTabs = 10000;
constexpr qint64 HugeBytes = 200LL * 1024 * 1024;
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr int ProbeRuns = 3;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// main.ini listing `tabs` tabs, each with its Path; no tab has a file.
bool writeManyTabs(const BenchFixture &fixture, int tabs)
{
    QByteArray order = "[TabControl]\n";
    QByteArray files = "[Path]\n";
    for (int i = 1; i <= tabs; ++i) {
        const QByteArray name = "Tab" + QByteArray::number(i);
        order += IniStore::entryKey(i).toLatin1() + '=' + name + '\n';
        files += name + '=' + fixture.path().toUtf8() + '/' + name + ".ini\n";
    }
    return writeFile(fixture.mainIni(), order + files);
}

// One tab whose file holds entries for 200 MB, as a file that grew without
// end would: written in full, so that reading it would cost what it costs.
bool writeHugeTab(const BenchFixture &fixture)
{
    const QString tabFile = fixture.path() + QStringLiteral("/Tab01.ini");
    if (!writeFile(fixture.mainIni(), "[TabControl]\n01=Tab01\n[Path]\nTab01=" + tabFile.toUtf8() + '\n'))
        return false;
    QByteArray block;
    for (int i = 1; block.size() < 1024 * 1024; ++i)
        block += QByteArray::number(i) + "=Programm " + QByteArray::number(i) + "|C:/Programme/p.exe||\n";
    QFile file(tabFile);
    if (!file.open(QIODevice::WriteOnly) || file.write("[Tab]\n") != 6)
        return false;
    while (file.size() < HugeBytes) {
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Milliseconds until the window stands; `firstStart` takes main.ini away
// first, which makes it an empty start.
double startMs(BenchFixture &fixture, bool firstStart)
{
    fixture.enter();
    if (firstStart)
        fixture.removeMainIni();
    QElapsedTimer timer;
    timer.start();
    const auto window = std::make_unique<MainWindow>();
    const double ms = timer.nsecsElapsed() / 1e6;
    benchmark::DoNotOptimize(WindowDriver::tabTitles(*window).size());
    return ms;
}

// Our start over the files `prepare` wrote, against an empty start.
void startAgainstEmpty(benchmark::State &state, const std::function<bool(const BenchFixture &)> &prepare,
                       double goalMs)
{
    BenchFixture hostile;
    BenchFixture empty;
    if (!hostile.isValid() || !empty.isValid() || !prepare(hostile)) {
        state.SkipWithError("the files could not be written");
        return;
    }
    TakingTurns turns;
    Samples ours;
    Samples floor;
    for (auto _ : state) {
        const auto [our, least] = turns.run([&] { return startMs(hostile, false); },
                                            [&] { return startMs(empty, true); });
        ours.add(our);
        floor.add(least);
        state.SetIterationTime(our / 1e3);
    }
    FigureTable::report(state, ours.median(), floor.median(), goalMs, FigureTable::OursAtMost, "ms");
}

// Median peak resident size of a fresh process starting the window in
// `fixture`; NaN, with `why` said, when a run failed.
double peakMedian(BenchFixture &fixture, bool firstStart, std::string *why)
{
    Samples bytes;
    for (int run = 0; run < ProbeRuns; ++run) {
        if (firstStart)
            fixture.removeMainIni();
        const double measured = Probes::measure(fixture.path(), {QStringLiteral("peak")}, why);
        if (std::isnan(measured))
            return Nan;
        bytes.add(measured);
    }
    return bytes.median();
}

// How much more memory a start over a 200 MB tab file takes at its peak
// than an empty start: the file is measured, not read.
void hugeTabMemory(benchmark::State &state)
{
    BenchFixture hostile;
    BenchFixture empty;
    if (!hostile.isValid() || !empty.isValid() || !writeHugeTab(hostile)) {
        state.SkipWithError("the files could not be written");
        return;
    }
    double ours = Nan;
    double floor = Nan;
    std::string oursWhy;
    std::string floorWhy;
    for (auto _ : state) {
        ours = peakMedian(hostile, false, &oursWhy);
        floor = peakMedian(empty, true, &floorWhy);
    }
    if (std::isnan(ours) || std::isnan(floor)) {
        FigureTable::fail(state, std::isnan(ours) ? FigureTable::Ours : FigureTable::Floor,
                          std::isnan(ours) ? oursWhy : floorWhy);
        return;
    }
    if (floor <= 0) {
        FigureTable::skip(state, "the peak of resident memory is read from Linux's /proc only");
        return;
    }
    constexpr double MiB = 1024.0 * 1024.0;
    FigureTable::report(state, (ours - floor) / MiB, Nan, 50, FigureTable::OursBelow, "MiB more");
    // Only in the running report: the two peaks themselves.
    state.counters["peak_ours_MiB"] = ours / MiB;
    state.counters["peak_empty_MiB"] = floor / MiB;
}
} // namespace

void registerBenchmarks()
{
    auto timed = [](const char *name, auto function) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    timed("hostile/start_main_ini_10000_tabs", [](benchmark::State &s) {
        startAgainstEmpty(s, [](const BenchFixture &f) { return writeManyTabs(f, ListedTabs); }, 2000);
    });
    timed("hostile/start_tab_file_200MB",
          [](benchmark::State &s) { startAgainstEmpty(s, writeHugeTab, 1000); });
    benchmark::RegisterBenchmark("hostile/memory_tab_file_200MB", hugeTabMemory)->Iterations(1);
}

} // namespace HostileStart
