#ifndef ENTRYPATHS_H
#define ENTRYPATHS_H

#include "storedpath.h"

#include <QString>

// The programs' paths of this launcher, whose working directory is
// IniStore::workingDirectory(): every place that stores a program's path
// (a drop, "Öffnen", taking programs over) stores it through storable(), and
// every place that needs the program itself (starting it and its
// companions, its icon and reach, the start-up pruning) finds it through
// located(), so that all of them read a relative path from the same folder
// and follow a stick the same way. StoredPath holds the rules.
namespace EntryPaths {

// How `path` (absolute, as a drop or a file dialog gives it) is stored:
// relative to the working directory when both lie on the same removable
// drive, else as it is.
QString storable(const QString &path);

// Where the program of a stored path is now; `foundOn` names the drive it
// was found on when that is not the one the path names.
StoredPath::Resolved located(const QString &stored);

// located() of each, as a tab's entries are found together.
QVector<StoredPath::Resolved> locatedEach(const QStringList &stored);

// located(stored).path.
QString program(const QString &stored);

} // namespace EntryPaths

#endif
