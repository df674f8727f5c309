#ifndef ENTRYAT_H
#define ENTRYAT_H

#include "inistore.h"

// The store's changes to entries, asked by position as the store's tests set
// their files up: each acts on the entry a tile at that position shows when
// the file is as it is now. A value is the entry it spells (splitEntry), and
// what is written is that entry.
namespace EntryAt {

IniStore::ShownEntry shown(const QString &tabFile, int position);
// Replaces the entry at `position`; past the last it adds one at the end.
bool write(const QString &tabFile, int position, const QString &value);
bool remove(const QString &tabFile, int position);
// Puts `value` at newPosition in place of the entry at fromPosition; past
// the last entry, fromPosition adds it there.
bool place(const QString &tabFile, int newPosition, int fromPosition, const QString &value);

} // namespace EntryAt

#endif
