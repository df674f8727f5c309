#ifndef FLOOR_H
#define FLOOR_H

#include <QList>
#include <QString>

class QStandardItemModel;

// The least work that gives the same result as the launcher, in one thread
// and without widgets. The benchmarks measure the launcher against these.
namespace Floor {

// What start-up yields: main.ini (written with the default tabs when
// missing) and one item model per tab, each file read once, each program
// tested for existence once and given its icon. The caller owns the models.
QList<QStandardItemModel *> loadTabs(const QString &mainIni);

// What the start-up pruning yields: in every tab file, entries whose program
// is gone removed and the rest renumbered 1..N, one settings object per file.
// A file that loses nothing is not written.
void pruneTabs(const QString &mainIni);

} // namespace Floor

#endif
