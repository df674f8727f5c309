/*
 * Measures what a history of use costs in two places: filtering names as the user types, and
 * starting the launcher. Both benchmarks fill a history from yearOfUse and save it with
 * UseHistory::restore before any timing. The filter benchmark reads it back and ranks a
 * SearchIndex by it, against a plain substring scan; the start benchmark opens a MainWindow in two
 * equal folders, of which one has the history. TakingTurns alternates the sides, and medians are
 * reported.
 */
#include "usedfirst.h"

#include "benchfixture.h"
#include "figuretable.h"
#include "inistore.h"
#include "mainwindow.h"
#include "samples.h"
#include "searchfilter.h"
#include "searchindex.h"
#include "takingturns.h"
#include "traymenu.h"
#include "usehistory.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <ctime>

namespace UsedFirst {

namespace {
constexpr int Tabs = 30;
constexpr int Entries = 50;
// In milliseconds, 86,400,000. It still fits an int, which the cast in yearOfUse needs, while the
// 64-bit type keeps products such as 364 days from overflowing.
constexpr qint64 Day = 24 * 60 * 60 * 1000;

// A history of `count` entries, as a year of use leaves it: each started a
// few times, some long ago.
QList<UseHistory::Use> yearOfUse(const QList<UseHistory::Key> &keys)
{
    // The fixed seed gives the same counts and ages in every run; just the current time they are
    // subtracted from moves.
    QRandomGenerator random(7);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<UseHistory::Use> uses;
    for (const UseHistory::Key &key : keys) {
        // The upper bound is excluded, so this gives 1 to 199 starts. The last start likewise lies
        // 0 to 364 whole days and a part of a day back, less than 365 days in all.
        const qint64 starts = random.bounded(1, 200);
        const qint64 last = now - random.bounded(0, 365) * Day - random.bounded(0, int(Day));
        // The fourth value lies between 1 and about `starts`: for 5 starts, from 1 up to 5. With a
        // single start the range would be empty, and the tiny addition keeps it above zero.
        uses.append({key, starts, last, 1 + random.bounded(double(starts - 1) + 1e-9)});
    }
    return uses;
}

void filter1500Used(benchmark::State &state)
{
    const QStringList all = SearchFilter::names();
    const QStringList queries = SearchFilter::keystrokes();
    QList<UseHistory::Key> keys;
    // Integer division deals the names out to tabs: 0 to 49 go to Tab1, 50 to Tab2, and 1499 to
    // Tab30. The numbered program makes each key distinct even where names repeat.
    for (int i = 0; i < all.size(); ++i)
        keys.append({QStringLiteral("Tab%1").arg(i / Entries + 1), all.at(i), QStringLiteral("p%1.exe").arg(i)});
    const QList<UseHistory::Use> uses = yearOfUse(keys);

    // What opening the search adds: reading the history of 1,500 entries.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Verlauf.ini"));
    if (!folder.isValid() || !UseHistory::restore(file, uses)) {
        state.SkipWithError("the history could not be written");
        return;
    }
    // Read once, outside the measured loop, so this is a single sample and not a median.
    QElapsedTimer reading;
    reading.start();
    const QList<UseHistory::Use> read = UseHistory::read(file);
    const double readMicroseconds = reading.nsecsElapsed() / 1e3;

    SearchIndex index;
    SearchIndex plainIndex;
    for (int i = 0; i < all.size(); ++i) {
        index.add(all.at(i));
        plainIndex.add(all.at(i));
        // Each name its use, as the search gives it when it opens.
        index.setUse(i, read.at(i).rankingKey());
    }
    auto ours = [&index](const QString &query) { return index.find(query); };
    auto floor = [&all](const QString &query) { return SearchFilter::substringScan(all, query); };
    auto unranked = [&plainIndex](const QString &query) { return plainIndex.find(query); };
    Samples oursSamples;
    Samples floorSamples;
    Samples unrankedSamples;
    TakingTurns turns;
    // typeAll returns nanoseconds for the whole run of queries. If 10 queries took 50,000 ns, a
    // keystroke took 5,000 ns: 5 us in the samples and 0.000005 s as manual time.
    const double perKeystroke = 1.0 / queries.size();
    for (auto _ : state) {
        const auto [our, least] = turns.run([&] { return SearchFilter::typeAll(queries, ours); },
                                            [&] { return SearchFilter::typeAll(queries, floor); });
        oursSamples.add(our * perKeystroke / 1e3);
        floorSamples.add(least * perKeystroke / 1e3);
        // Measured after the pair and outside the turns, so it changes neither the order nor the
        // ratio of the two compared sides.
        unrankedSamples.add(SearchFilter::typeAll(queries, unranked) * perKeystroke / 1e3);
        state.SetIterationTime(our * perKeystroke / 1e9);
    }
    FigureTable::report(state, oursSamples.median(), floorSamples.median(), 2, FigureTable::RatioAtMost, "us");
    // Only in the running report: the same index without a history, and
    // reading the history once, when the search opens.
    state.counters["unranked_us"] = unrankedSamples.median();
    state.counters["history_read_us"] = readMicroseconds;
}

struct Start
{
    double cpuMs = 0;
    double wallMs = 0;
    bool shown = false;
};

// A start in the fixture's folder until the notification area's menu is
// made, which reads the history (the search reads it only when opened).
Start startUntilTrayMenu(BenchFixture &fixture)
{
    // Needed on every call, since the turns alternate between two fixtures and the previous start
    // may have entered the other one.
    fixture.enter();
    const std::clock_t cpu = std::clock();
    QElapsedTimer wall;
    wall.start();
    MainWindow window;
    window.show();
    const auto *menu = window.findChild<TrayMenu *>(QStringLiteral("trayMenu"));
    // Ends when the menu has its actions or after ten seconds. Without a menu object it does not
    // run at all, and `shown` stays false.
    while (menu && menu->actions().isEmpty() && wall.elapsed() < 10000)
        QCoreApplication::processEvents();
    Start start;
    // Both clocks are read while the window still exists, so destroying it is not counted.
    start.cpuMs = double(std::clock() - cpu) * 1e3 / CLOCKS_PER_SEC;
    start.wallMs = wall.nsecsElapsed() / 1e6;
    start.shown = menu && !menu->actions().isEmpty();
    return start;
}

void startupWithHistory(benchmark::State &state)
{
    BenchFixture used;
    BenchFixture unused;
    if (!used.isValid() || !unused.isValid()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    used.writeLayout(Tabs, Entries);
    unused.writeLayout(Tabs, Entries);
    QList<UseHistory::Key> keys;
    for (int tab = 1; tab <= Tabs; ++tab) {
        // The keys come from the entries read back out of the tab files, so they match what the
        // layout really holds.
        for (const IniStore::Entry &entry : IniStore::entries(used.tabFile(tab)))
            keys.append(UseHistory::Key::of(BenchFixture::tabName(tab), entry));
    }
    // filePath() is given no folder, so the fixture that shall have the history must be entered
    // before it is asked.
    used.enter();
    // A layout that yields other than 30 * 50 = 1,500 entries stops here, before a history is
    // written for it.
    if (keys.size() != Tabs * Entries || !UseHistory::restore(UseHistory::filePath(), yearOfUse(keys))) {
        state.SkipWithError("the history could not be written");
        return;
    }
    // Processor time carries the goal of 1.05: with a floor of 200 ms, a start with history may
    // take 210 ms. Wall times are kept just for the counters and the iteration time.
    Samples oursCpu, floorCpu, oursWall, floorWall;
    TakingTurns turns;
    for (auto _ : state) {
        const auto [our, least] = turns.run([&] { return startUntilTrayMenu(used); },
                                            [&] { return startUntilTrayMenu(unused); });
        if (!our.shown || !least.shown) {
            state.SkipWithError("the window did not make its menu");
            // Returning, not breaking, leaves out the report, so samples from a partly failed run
            // yield no figure.
            return;
        }
        oursCpu.add(our.cpuMs);
        floorCpu.add(least.cpuMs);
        oursWall.add(our.wallMs);
        floorWall.add(least.wallMs);
        state.SetIterationTime(our.wallMs / 1e3);
    }
    // Processor time: the menu is made 50 ms after the window, a wait that
    // would hide any cost in the wall clock.
    FigureTable::report(state, oursCpu.median(), floorCpu.median(), 1.05, FigureTable::RatioAtMost, "ms");
    state.counters["ours_wall"] = oursWall.median();
    state.counters["floor_wall"] = floorWall.median();
}
} // namespace

void registerBenchmarks()
{
    // The iteration counts are fixed rather than left to the library: 200 for the filter, whose
    // rounds are short, and 20 for the starts, which build two windows each.
    benchmark::RegisterBenchmark("search/filter_1500_used_1500", filter1500Used)
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("startup/30x50_history_1500", startupWithHistory)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace UsedFirst
