/*
 * Passes paths on to StoredPath with IniStore::workingDirectory(), asked for on each call, so
 * storing and finding use the same base.
 */
#include "entrypaths.h"

#include "inistore.h"

namespace EntryPaths {

QString storable(const QString &path)
{
    return StoredPath::forStorage(path, IniStore::workingDirectory());
}

StoredPath::Resolved located(const QString &stored)
{
    return StoredPath::resolve(stored, IniStore::workingDirectory());
}

QVector<StoredPath::Resolved> locatedEach(const QStringList &stored)
{
    return StoredPath::resolveEach(stored, IniStore::workingDirectory());
}

QString program(const QString &stored)
{
    // Drops foundOn, the drive's name.
    return located(stored).path;
}

} // namespace EntryPaths
