#ifndef SEARCHFILTER_H
#define SEARCHFILTER_H

// Filtering the names of 30 tabs of 50 entries as the user types, against a
// plain case-insensitive substring scan of the same names.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <benchmark/benchmark.h>

namespace SearchFilter {

void registerBenchmarks();

// The 1,500 names of 30 tabs of 50 entries, in tab order.
QStringList names();
// What the user types, one query per keystroke.
QStringList keystrokes();
// The floor: a plain case-insensitive substring scan.
QVector<int> substringScan(const QStringList &names, const QString &query);
// Nanoseconds for running `filter` on every query.
template<typename Filter>
double typeAll(const QStringList &queries, Filter filter)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &query : queries) {
        QVector<int> found = filter(query);
        benchmark::DoNotOptimize(found.data());
    }
    return static_cast<double>(timer.nsecsElapsed());
}

} // namespace SearchFilter

#endif
