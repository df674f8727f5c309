#ifndef BOUNDS_H
#define BOUNDS_H

#include <QStringList>

// What thousands of backups and a hundred thousand desktop entries cost:
// the longest the window's thread stops answering while "Wiederherstellen …"
// lists 10,000 backup folders and while the rotation after a new backup
// removes them, against a plain listing of the same folder on that thread;
// and the catalog of 100,000 desktop entries, its memory (in a probe
// process of its own) against holding the names of the files, and the time
// until the dialog shows its first programs against reading the files it
// reads once.
namespace Bounds {

void registerBenchmarks();

// The probes of the catalog's memory, `arguments` after the flag:
//   catalog DIR       the growth of the peak resident bytes while the
//                     catalog lists DIR, and while it is held
//   catalognames DIR  the same for a plain list of the names of DIR's files
int probe(const QStringList &arguments);

} // namespace Bounds

#endif
