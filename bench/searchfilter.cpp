/*
 * Compares the search index with a plain substring scan over the same made-up program names.
 * names() and keystrokes() build fixed input, so runs are comparable; filter1500() fills the
 * index, checks its hits against substringScan(), and only then times both on the same queries.
 * The figure is the median time per keystroke, with the scan as the floor.
 */
#include "searchfilter.h"

#include "figuretable.h"
#include "samples.h"
#include "takingturns.h"
#include "searchindex.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>

#include <benchmark/benchmark.h>

namespace SearchFilter {

namespace {
constexpr int Tabs = 30;
// 30 tabs of 50 entries give the 1500 names the benchmark is called after.
constexpr int Entries = 50;

// Program names as people give them: several words, umlauts, some spelt
// with ae/oe/ue, digits.
const char *const Words[] = {
    "Bildbetrachter", "Textverarbeitung", "Tabellenkalkulation", "Präsentation", "Musikspieler",
    "VLC media player", "Videoschnitt", "Dateiverwaltung", "Bürosoftware", "Übersetzer",
    "Größenrechner", "Kalender", "Notizbuch", "Taschenrechner", "Terminal", "Firefox Browser",
    "E-Mail Programm", "Bildschirmfoto", "Packprogramm 7-Zip", "Brennprogramm", "Datensicherung",
    "Systemüberwachung", "Wörterbuch", "Schriftarten", "Druckerverwaltung", "Scanner",
    "LibreOffice Writer", "LibreOffice Calc", "Fotoverwaltung", "Hörbuch Player", "Podcast",
    "Spiele Sammlung", "Schach", "Kartenspiel Solitär", "Routenplaner", "Wetter", "Uhr",
    "Aufgabenplanung", "Fernwartung", "Passwort Tresor", "Editor", "Entwicklungsumgebung",
    "Datenbank", "Steuererklärung 2023", "Haushaltsbuch", "Kontakte", "Chat", "Telefonie",
    "Oeffentliche Verkehrsmittel", "Maerchen Vorleser"};
// names() wraps its index at Entries, so a shorter list would be read past its end.
static_assert(sizeof(Words) / sizeof(Words[0]) == Entries, "one word list per tab");
} // namespace

QStringList names()
{
    QStringList result;
    result.reserve(Tabs * Entries);
    for (int tab = 1; tab <= Tabs; ++tab) {
        // Each tab starts seven words further on, so the tabs differ in order. Tab 1 begins with
        // word 7, "Dateiverwaltung 1", and its last entry wraps to word 6, "Videoschnitt 1".
        for (int entry = 0; entry < Entries; ++entry)
            result << QStringLiteral("%1 %2").arg(QString::fromUtf8(Words[(entry + tab * 7) % Entries])).arg(tab);
    }
    return result;
}

// What the user types, one keystroke at a time: a name's beginning, a word
// inside names, an umlaut, letters in order.
QStringList keystrokes()
{
    const QStringList typed{QStringLiteral("bild"), QStringLiteral("rechner"), QStringLiteral("über"),
                            QStringLiteral("libre wr"), QStringLiteral("tbkalk")};
    QStringList queries;
    for (const QString &text : typed) {
        // Every prefix is a query of its own: "bild" gives "b", "bi", "bil" and "bild". The five
        // texts make 4 + 7 + 4 + 8 + 6 = 29 queries.
        for (int length = 1; length <= text.size(); ++length)
            queries << text.left(length);
    }
    return queries;
}

// Returns positions in `names`, in ascending order. They can be compared with the index's results
// because filter1500() adds the names in this same order.
QVector<int> substringScan(const QStringList &names, const QString &query)
{
    QVector<int> found;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).contains(query, Qt::CaseInsensitive))
            found.append(i);
    }
    return found;
}

namespace {
// Whatever the plain scan finds, the index finds too.
bool findsWhatTheScanFinds(const SearchIndex &index, const QStringList &names, const QStringList &queries)
{
    // Tested in one direction only, as the index may find more: "tbkalk" has its letters in order
    // in "Tabellenkalkulation" but is a substring of no name.
    for (const QString &query : queries) {
        const QVector<int> ours = index.find(query);
        for (const int i : substringScan(names, query)) {
            if (!ours.contains(i))
                return false;
        }
    }
    return true;
}

void filter1500(benchmark::State &state)
{
    const QStringList all = names();
    const QStringList queries = keystrokes();

    // Building is timed once, outside the iterations, so it does not enter the time per keystroke.
    QElapsedTimer buildTimer;
    buildTimer.start();
    SearchIndex index;
    index.reserve(all.size());
    for (const QString &name : all)
        index.add(name);
    const double buildMicroseconds = buildTimer.nsecsElapsed() / 1e3;

    // Runs before the timing, since a fast index that loses hits would give a worthless figure.
    if (!findsWhatTheScanFinds(index, all, queries)) {
        state.SkipWithError("the index misses names the plain scan finds");
        return;
    }
    auto ours = [&index](const QString &query) { return index.find(query); };
    auto floor = [&all](const QString &query) { return substringScan(all, query); };
    Samples oursSamples;
    Samples floorSamples;
    TakingTurns turns;
    for (auto _ : state) {
        const auto [our, least] = turns.run([&] { return typeAll(queries, ours); },
                                            [&] { return typeAll(queries, floor); });
        // A turn types all queries, so its time is shared out among them. The times are taken as
        // nanoseconds: 58,000 over 29 queries are 2,000 each, kept as 2 us and handed to the
        // benchmark as 0.000002 s.
        const double perKeystroke = 1.0 / queries.size();
        oursSamples.add(our * perKeystroke / 1e3);
        floorSamples.add(least * perKeystroke / 1e3);
        state.SetIterationTime(our * perKeystroke / 1e9);
    }
    FigureTable::report(state, oursSamples.median(), floorSamples.median(), 2, FigureTable::RatioAtMost, "us");
    // Only in the running report: folding every name once, when the search opens.
    state.counters["build_us"] = buildMicroseconds;
}
} // namespace

void registerBenchmarks()
{
    // Manual time makes the console show only our side, although each iteration also runs the
    // scan.
    benchmark::RegisterBenchmark("search/filter_1500", filter1500)
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace SearchFilter
