/*
 * Times ProgramCatalog::list over generated desktop entries, next to a bare read of the same
 * files. list1000 writes the folder once; each round then runs readAndJudge for a breakdown and
 * lets TakingTurns run the catalog and readEach. A round counts only if both found the number of
 * entries that writeEntries and entry() lead to expect. The medians go to FigureTable::report, and
 * the breakdown goes into two extra counters.
 */
#include "catalogscan.h"

#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "figuretable.h"
#include "programcatalog.h"
#include "samples.h"
#include "takingturns.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace CatalogScan {

namespace {
// The numbers run from 0 to 999, and entry() hides 0, 10, 20 up to 990, which are 100 entries, so
// 900 are listed.
constexpr int Entries = 1000;
// Every tenth entry is not for menus and left out of the list.
constexpr int Listed = Entries - Entries / 10;

const char *const Languages[] = {"ca", "cs", "da", "de", "el", "eo", "es", "fi", "fr", "ga", "hu", "it", "ja",
                                 "ko", "nl", "pl", "pt", "pt_BR", "ru", "sk", "sr", "sv", "tr", "uk", "zh_CN"};
const char *const Categories[] = {"AudioVideo;Player;", "Development;IDE;", "Education;", "Game;ArcadeGame;",
                                  "Graphics;Viewer;", "Network;WebBrowser;", "Office;WordProcessor;",
                                  "Science;Math;", "Settings;", "System;Monitor;", "GTK;Utility;", "X-Vendor;"};

// An entry as distributions ship them: names, generic names and comments
// in 25 languages (about 3 KiB), a program found on PATH or by its path.
QByteArray entry(int number)
{
    const QByteArray name = "Programm " + QByteArray::number(number);
    QByteArray text = "# Generated\n[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + name + "\n";
    for (const char *language : Languages)
        text += "Name[" + QByteArray(language) + "]=" + name + " (" + language + ")\n";
    text += "GenericName=Werkzeug\n";
    for (const char *language : Languages)
        text += "GenericName[" + QByteArray(language) + "]=Werkzeug " + language + "\n";
    text += "Comment=Does something useful with files of many kinds\n";
    for (const char *language : Languages)
        text += "Comment[" + QByteArray(language) + "]=Tut etwas Nützliches mit vielerlei Dateien\n";
    // Odd entries name sh alone, which must be looked up on PATH, and carry a field code; even
    // ones give the full path and a TryExec besides.
    text += number % 2 ? "Exec=sh -c true %U\n" : "Exec=/bin/sh -c true\nTryExec=sh\n";
    text += "Icon=programm-" + QByteArray::number(number) + "\nTerminal=false\n";
    // The division yields the 12 elements of the array, so number 13 gets index 1, and a line
    // added to the array is used without a change here.
    text += "Categories=" + QByteArray(Categories[number % (sizeof(Categories) / sizeof(Categories[0]))]) + "\n";
    text += "Keywords=eins;zwei;drei;\nStartupNotify=true\nMimeType=text/plain;image/png;\n";
    // Must stay in step with Listed, which takes off one entry in ten.
    if (number % 10 == 0)
        text += "NoDisplay=true\n";
    // A second group with a Name and an Exec of its own, which do not belong to the main entry.
    text += "\n[Desktop Action New]\nName=Neu\nExec=sh -c true\n";
    return text;
}

// Most entries directly in the folder, some in vendor subfolders.
bool writeEntries(const QString &folder)
{
    for (int i = 0; i < Entries; ++i) {
        // Every eighth entry, 125 in all, goes into one of three subfolders: 0 into vendor0, 8
        // into vendor2 and 16 into vendor1.
        const QString sub = i % 8 == 0 ? QStringLiteral("/vendor%1").arg(i % 3) : QString();
        // Makes the main folder too on the first round, and succeeds when the folder already
        // exists.
        if (!QDir().mkpath(folder + sub))
            return false;
        QFile file(folder + sub + QStringLiteral("/programm%1.desktop").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry(i)) < 0)
            return false;
    }
    return true;
}

int listed(const QList<ProgramCatalog::Group> &groups)
{
    // A program that stands in several groups would be counted once for each of them.
    int count = 0;
    for (const ProgramCatalog::Group &group : groups)
        count += group.programs.size();
    return count;
}

// The floor: every desktop entry below the folder found and read once.
int readEach(const QString &folder)
{
    int read = 0;
    // Without Subdirectories the 125 entries in the vendor folders would be missed, and the count
    // would fall short of Entries.
    QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(bytes.constData());
            ++read;
        }
    }
    return read;
}

// Where the catalog's time goes, for the running report: reading every
// entry, and the judgement of the entries read.
std::pair<double, double> readAndJudge(const QString &folder)
{
    // The paths are collected, and the locale is found, before the timer starts, so the first
    // figure covers the reading and parsing alone.
    QStringList paths;
    QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        paths << files.next();
    const QString locale = DesktopEntry::preferredLocale();
    QElapsedTimer timer;
    timer.start();
    QList<DesktopEntry> entries;
    for (const QString &path : qAsConst(paths))
        entries << DesktopEntry::read(path, locale);
    const double read = timer.nsecsElapsed() / 1e6;
    timer.start();
    // One judge serves the whole list; its construction falls within the time of the judging.
    DesktopEntryLauncher::Judge judge;
    for (int i = 0; i < paths.size(); ++i) {
        const QString why = judge.refusal(paths.at(i), entries.at(i));
        benchmark::DoNotOptimize(why.constData());
    }
    return {read, timer.nsecsElapsed() / 1e6};
}

void list1000(benchmark::State &state)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/applications");
    if (!root.isValid() || !writeEntries(folder)) {
        state.SkipWithError("cannot write the desktop entries");
        return;
    }
    Samples ours;
    Samples floor;
    Samples reading;
    Samples judging;
    TakingTurns turns;
    for (auto _ : state) {
        // Comes first in the round, so the files have already been read once before either of the
        // compared sides starts.
        const auto [read, judged] = readAndJudge(folder);
        reading.add(read);
        judging.add(judged);
        // Shared by both sides; each starts it again itself, so neither carries the time of the
        // other.
        QElapsedTimer timer;
        const auto [our, least] = turns.run(
            [&] {
                timer.start();
                const int count = listed(ProgramCatalog::list({folder}));
                return std::make_pair(timer.nsecsElapsed() / 1e6, count);
            },
            [&] {
                timer.start();
                const int count = readEach(folder);
                return std::make_pair(timer.nsecsElapsed() / 1e6, count);
            });
        // The catalog must leave out the hidden entries and find 900, while the plain scan must
        // read all 1,000. Otherwise the two times would not stand for the work they are meant to
        // compare.
        if (our.second != Listed || least.second != Entries) {
            state.SkipWithError("the catalog or the scan missed entries");
            return;
        }
        ours.add(our.first);
        floor.add(least.first);
        state.SetIterationTime(our.first / 1e3);
    }
    // The goal is a ratio here: 30 ms against a floor of 20 ms gives 1.5 and meets it, 50 ms gives
    // 2.5 and does not.
    FigureTable::report(state, ours.median(), floor.median(), 2, FigureTable::RatioAtMost, "ms");
    // Only in the running report.
    state.counters["read_ms"] = reading.median();
    state.counters["judge_ms"] = judging.median();
}
} // namespace

void registerBenchmarks()
{
    // UseManualTime takes the time set in each round, so the breakdown and the floor do not count
    // towards it.
    benchmark::RegisterBenchmark("catalog/list_1000_desktop_entries", list1000)
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace CatalogScan
