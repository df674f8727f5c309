#ifndef PROGRAMITEM_H
#define PROGRAMITEM_H

#include "inistore.h"
#include "storedpath.h"
#include "volumeprober.h"

#include <Qt>

class QIcon;
class QStandardItem;

// The tile of an entry in a tab view: what it carries besides name and icon,
// and how the answer of a lookup shows on it.
namespace ProgramItem {

enum Role {
    PathRole = Qt::UserRole + 1, // where its program was looked up: the entry's path field, resolved
    ReachRole,                   // a ProgramReach, as int
    EntryRole,                   // the IniStore::Entry it showed when its tab was read
    FoundOnRole,                 // the drive its program was found on instead of the one stored; mostly empty
};

// The entry, its name and the look the answer for its `program` gives: a
// present program its own icon, everything else `standardIcon`; an
// unreachable one a tooltip saying so, one found on another drive a tooltip
// naming that drive.
void setUp(QStandardItem *item, const IniStore::Entry &entry, const StoredPath::Resolved &program,
           const ProgramAnswer &answer, const QIcon &standardIcon);
// Gives an item that was made without an answer the answer that came later.
void showAnswer(QStandardItem *item, const ProgramAnswer &answer, const QIcon &standardIcon);

ProgramReach reach(const QStandardItem *item);
// The entry the tile shows.
IniStore::Entry entry(const QStandardItem *item);

} // namespace ProgramItem

#endif
