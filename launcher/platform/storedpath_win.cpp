#include "storedpath.h"

#include <QDir>

#include <qt_windows.h>

namespace StoredPath {

Presence quietly(const std::function<Presence()> &look)
{
    // For this thread alone: the window's threads keep the system's boxes.
    DWORD previous = 0;
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    const Presence presence = look();
    if (quiet)
        SetThreadErrorMode(previous, nullptr);
    return presence;
}

QString absentVolumeRoot(const QString &path, const System &)
{
    // A drive letter is the whole volume; a share has no other drive.
    if (path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('/'))
        return path.left(3);
    return QString();
}

QString comparisonKey(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path)).toCaseFolded();
}

} // namespace StoredPath
