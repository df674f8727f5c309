#ifndef VOLUMES_H
#define VOLUMES_H

#include <QString>
#include <QStringList>
#include <QVector>

// Which volume a path lies on, told from the path and the system's table of
// volumes alone: finding it never touches the volume, which may be the one
// that does not answer. One implementation per platform, chosen in CMake.
namespace Volumes {

struct Volume
{
    // Equal for every path on the same volume.
    QString key;
    // A network share or a file system run by a program (FUSE): its lookups
    // may take any time, or never end.
    bool mayBeSlow = false;
    // The folder the volume begins at, "/" separators: the mount point, the
    // drive's root ("E:/"), the share ("//server/share").
    QString root;
    // A drive meant to be carried away: Windows' removable drives (sticks,
    // cards); on Linux a mount whose block device the kernel calls
    // removable, or any mount in udisks' places for them (below /media and
    // /run/media), where USB disks that the kernel calls fixed go too.
    bool removable = false;
};

// `path` absolute, with "/" as separator.
Volume holding(const QString &path);
// The volume of each path, in order; the system's tables are read once for
// all of them (a start-up asks for every entry at once).
QVector<Volume> holdingEach(const QStringList &paths);

} // namespace Volumes

#endif
