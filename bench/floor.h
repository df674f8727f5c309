#ifndef FLOOR_H
#define FLOOR_H

#include <QStandardItemModel>
#include <QString>

#include <memory>
#include <vector>

// The least work that gives the same result as the launcher, without
// widgets. The benchmarks measure the launcher against these.
namespace Floor {

using Models = std::vector<std::unique_ptr<QStandardItemModel>>;

// What start-up yields: main.ini (written with the default tabs when
// missing) and one item model per tab, each file read once, each program
// tested for existence once and given its icon; the lookups and icons on
// every core, the rest in the calling thread.
Models loadTabs(const QString &mainIni);

// What the start-up pruning yields: in every tab file, entries whose program
// is gone removed and the rest renumbered 1..N, one file after the other.
// A file that loses nothing is not written.
void pruneTabs(const QString &mainIni);

} // namespace Floor

#endif
