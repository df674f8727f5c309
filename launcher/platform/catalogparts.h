#ifndef CATALOGPARTS_H
#define CATALOGPARTS_H

#include "programcatalog.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// What both platforms' program catalogs share: walking a folder tree of a
// hostile file system, and putting programs and groups in the order the
// user reads them.
namespace CatalogParts {

struct FoundFile
{
    // Below the root folder, "/" between folders.
    QString relativePath;
    // The root folder joined with relativePath.
    QString path;
};

// Whether the file, named with the ending looked for, may be read: a regular
// file, after links where the system has them. Platform file. What the
// folder listing told of the file is in `file`, so asking need not look at
// the file again.
using IsReadableFile = std::function<bool(const QFileInfo &file)>;

// The files below `root` whose names end in `ending` (letter case ignored)
// and that `isReadable` accepts, folders entered at most MaxDepth deep and
// each real folder once however links lead back to it, as far as `budget`
// allows. In each folder the
// files come in the order of their names, then its subfolders' files.
// `found`, when given, hears of each file as soon as it is listed, in no
// particular order, so its reading need not wait for the whole walk.
using FoundNow = std::function<void(const FoundFile &file)>;

// How far walks may go, shared by the walks of one listing: how many more
// files they may list and how many more names they may look at (so that a
// folder of a million other files ends, too). Once either is spent, the
// walk stops and `cut` tells that something was left out.
struct Budget
{
    int files = ProgramCatalog::MaxFiles;
    int names = ProgramCatalog::MaxNames;
    bool cut = false;
};

// When the budget ends within a folder, the files listed are those the
// folder listing gave first, not the first by name.
QList<FoundFile> findFiles(const QString &root, const QString &ending, const IsReadableFile &isReadable,
                           Budget &budget, const FoundNow &found = {});

// Where the one group that is not sorted by its name goes.
enum class Pinned { First, Last };

// The groups of `programs` (group name -> its programs): in the order of
// their names (German, letter case ignored), except `pinned`, which goes
// first or last; each group's programs in the order of their names.
QList<ProgramCatalog::Group> grouped(const QHash<QString, QList<ProgramCatalog::Program>> &programs,
                                     const QString &pinned, Pinned where);

} // namespace CatalogParts

#endif
