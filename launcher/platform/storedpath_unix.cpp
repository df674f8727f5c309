#include "storedpath.h"

#include <QDir>
#include <QStringList>

namespace StoredPath {

Presence quietly(const std::function<Presence()> &look)
{
    return look();
}

QString absentVolumeRoot(const QString &path, const System &system)
{
    // A removable volume mounted where the path points is the one that
    // replaced it (another stick of the same label).
    const Volumes::Volume volume = system.volumeOf(path);
    if (volume.removable)
        return volume.root;
    // Where the volume was mounted: the first folder on the way that is
    // gone (udisks removes its mount points) or empty (a fixed one).
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        folder += QLatin1Char('/') + parts.at(i);
        const Presence presence = system.presence(folder);
        if (presence == Presence::Missing || presence == Presence::EmptyFolder)
            return folder;
    }
    return QString();
}

QString comparisonKey(const QString &path)
{
    return QDir::cleanPath(path);
}

} // namespace StoredPath
