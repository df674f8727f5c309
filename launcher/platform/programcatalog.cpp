/*
 * Shorthands that all end in the read() that takes folders.
 */
#include "programcatalog.h"

namespace ProgramCatalog {

Listing read(Progress *progress)
{
    return read(systemFolders(), progress);
}

QList<Group> list(const QStringList &folders)
{
    // Drops `cut`, so a shortened listing looks complete.
    return read(folders).groups;
}

QList<Group> list()
{
    return read().groups;
}

} // namespace ProgramCatalog
