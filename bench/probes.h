#ifndef PROBES_H
#define PROBES_H

#include <QList>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <string>

// Memory is measured in a fresh process per figure: what earlier benchmarks
// allocated would otherwise stay resident and blur the difference. The
// benchmark program starts itself with "--probe <kind> ..." in a prepared
// working directory; the probe prints one number and ends.
namespace Probes {

inline const char *const Flag = "--probe";

// Child side, `arguments` being what follows the flag:
//   startup        resident bytes after constructing the main window
//   search         the same with the search open, all names folded
//   floor          resident bytes after the floor's start-up work
//   peak           the peak of resident bytes once the main window stands;
//                  no events are handled, so a notice opens no box
//   edits N W      growth in resident bytes over N edit cycles after W
//                  cycles of warm-up, on the first tab
//   outside N W    the same over N tab files saved by someone else
//   summon N       on an X server: N presses of the global key until the
//                  window shows, against a bare window (SummonKey)
//   undo           two numbers: the heap bytes the history holds after
//                  EditHistory::UndoLimit steps (removals, moves, drops,
//                  closed tabs, a reset), and the heap bytes of one copy of
//                  each value and tab name those steps name, its floor
// Returns the exit code. A probe named in the environment variable
// FailVariable fails on purpose, so that a test can see the benchmarks
// report a figure they could not measure.
int run(const QStringList &arguments);

inline const char *const FailVariable = "ZERIVURAD_BENCH_FAIL_PROBE";

// Resident bytes once deferred deletions and posted events are done.
qint64 settledResidentBytes();

// Parent side: runs a probe in `workingDirectory` and returns its number,
// or NaN when it failed; then `why`, if given, says why (its exit, the last
// line it wrote to stderr, or what it printed instead of a number).
double measure(const QString &workingDirectory, const QStringList &arguments, std::string *why = nullptr);
// The same for a probe that prints several numbers; empty when it failed.
QList<double> measureAll(const QString &workingDirectory, const QStringList &arguments,
                         std::string *why = nullptr);

// A growth probe (edits, outside) run once in `workingDirectory`, reported
// in KiB against `goalKiB`.
void reportGrowth(benchmark::State &state, const QString &workingDirectory, const QStringList &arguments,
                  double goalKiB);

} // namespace Probes

#endif
