/*
 * Lets callers change a tab file's entries by position alone: the entry now at that position is
 * read and handed to the store together with it. In write() and place(), a position past the last
 * adds an entry instead.
 */
#include "entryat.h"

namespace EntryAt {

using IniStore::Outcome;

IniStore::ShownEntry shown(const QString &tabFile, int position)
{
    // Positions count from 1; one out of range gives a default entry.
    return {position, IniStore::entries(tabFile).value(position - 1)};
}

bool write(const QString &tabFile, int position, const QString &value)
{
    if (position > IniStore::entryValues(tabFile).size())
        return IniStore::appendEntry(tabFile, IniStore::splitEntry(value)) > 0;
    return IniStore::replaceEntry(tabFile, shown(tabFile, position), IniStore::splitEntry(value)) == Outcome::Done;
}

bool remove(const QString &tabFile, int position)
{
    return IniStore::removeEntry(tabFile, shown(tabFile, position)) == Outcome::Done;
}

bool place(const QString &tabFile, int newPosition, int fromPosition, const QString &value)
{
    if (fromPosition > IniStore::entryValues(tabFile).size())
        return IniStore::insertEntry(tabFile, newPosition, IniStore::splitEntry(value)) > 0;
    return IniStore::placeEntry(tabFile, shown(tabFile, fromPosition), newPosition, IniStore::splitEntry(value)) == Outcome::Done;
}

} // namespace EntryAt
