#include "entryat.h"

namespace EntryAt {

using IniStore::Outcome;

IniStore::ShownEntry shown(const QString &tabFile, int position)
{
    return {position, IniStore::entryValues(tabFile).value(position - 1)};
}

bool write(const QString &tabFile, int position, const QString &value)
{
    if (position > IniStore::entryValues(tabFile).size())
        return IniStore::appendEntry(tabFile, value) > 0;
    return IniStore::replaceEntry(tabFile, shown(tabFile, position), value) == Outcome::Done;
}

bool remove(const QString &tabFile, int position)
{
    return IniStore::removeEntry(tabFile, shown(tabFile, position)) == Outcome::Done;
}

bool place(const QString &tabFile, int newPosition, int fromPosition, const QString &value)
{
    if (fromPosition > IniStore::entryValues(tabFile).size())
        return IniStore::insertEntry(tabFile, newPosition, value) > 0;
    return IniStore::placeEntry(tabFile, shown(tabFile, fromPosition), newPosition, value) == Outcome::Done;
}

} // namespace EntryAt
