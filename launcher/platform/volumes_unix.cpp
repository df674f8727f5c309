#include "volumes.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// The mount table of /proc/self/mountinfo; a volume is the mount with the
// longest mount point above the path. A path below a mount point whose
// volume is not mounted lies on the volume that holds the empty mount point,
// usually the local disk, which answers at once that the folder is not there.
namespace Volumes {

namespace {
struct Mount
{
    QString point;
    QString type;
    bool removable = false;
};

// Types whose lookups go over a network or through a program of their own.
bool isSlowType(const QString &type)
{
    static const QStringList slow{
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),    QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),   QStringLiteral("ncpfs"),
        QStringLiteral("afs"),       QStringLiteral("coda"),    QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("9p"),      QStringLiteral("davfs"),
        QStringLiteral("ocfs2"),     QStringLiteral("gfs2"),    QStringLiteral("lustre"),
        QStringLiteral("autofs"),    QStringLiteral("fuse"),    QStringLiteral("fuseblk")};
    return slow.contains(type) || type.startsWith(QLatin1String("fuse."));
}

// Mount points write blanks, tabs, newlines and backslashes as \ooo.
QString unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size() && field.at(i + 1) >= '0'
            && field.at(i + 1) <= '3') {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return QString::fromUtf8(out);
}

bool isBelow(const QString &path, const QString &point)
{
    if (point == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == point || (path.startsWith(point) && path.at(point.size()) == QLatin1Char('/'));
}

// "1" in a small file of sysfs; a file that is missing, or anything else
// there, is not.
bool readsOne(const char *path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char value = 0;
    const bool one = read(fd, &value, 1) == 1 && value == '1';
    close(fd);
    return one;
}

// The kernel's word on a block device ("8:17"): a partition has no
// removable file of its own; its disk, the folder above it, has.
bool isRemovableDevice(const QByteArray &device)
{
    if (device.startsWith("0:"))
        return false; // no block device: tmpfs, proc, overlay, ...
    const QByteArray folder = "/sys/dev/block/" + device;
    return readsOne((folder + "/removable").constData()) || readsOne((folder + "/../removable").constData());
}

bool isInRemovablePlace(const QString &point)
{
    for (const QString &place : {QStringLiteral("/media"), QStringLiteral("/run/media")}) {
        if (point != place && isBelow(point, place))
            return true;
    }
    return false;
}

// "id parent major:minor root point options [optional...] - type source ..."
QList<Mount> parseMounts(const QByteArray &table)
{
    QList<Mount> mounts;
    const QList<QByteArray> lines = table.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        const int dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 6 || dash + 1 >= fields.size())
            continue;
        Mount mount{unescaped(fields.at(4)), QString::fromUtf8(fields.at(dash + 1))};
        // Read when the table changes, never per lookup.
        mount.removable = isInRemovablePlace(mount.point) || isRemovableDevice(fields.at(2));
        mounts << mount;
    }
    return mounts;
}

QByteArray readWhole(int fd)
{
    QByteArray table;
    if (lseek(fd, 0, SEEK_SET) != 0)
        return table;
    char buffer[16384];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        table.append(buffer, int(got));
    }
    return table;
}

// A start-up asks for every entry at once, so the table is read again only
// when the kernel says it changed: it marks the open table file for poll()
// whenever something is mounted or unmounted.
QList<Mount> currentMounts()
{
    static QMutex mutex;
    static QList<Mount> mounts;
    static int fd = -1;
    QMutexLocker lock(&mutex);
    bool changed = false;
    if (fd < 0) {
        fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        changed = true;
    } else {
        pollfd watch{fd, POLLPRI, 0};
        changed = poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR));
    }
    if (changed && fd >= 0)
        mounts = parseMounts(readWhole(fd));
    return mounts;
}
} // namespace

namespace {
Volume holdingIn(const QList<Mount> &mounts, const QString &path)
{
    const Mount *best = nullptr;
    for (const Mount &mount : mounts) {
        // Later lines mount over earlier ones at the same point.
        if (isBelow(path, mount.point) && (!best || mount.point.size() >= best->point.size()))
            best = &mount;
    }
    if (!best)
        return Volume{QStringLiteral("/"), false, QStringLiteral("/"), false};
    return Volume{best->point, isSlowType(best->type), best->point, best->removable};
}
} // namespace

Volume holding(const QString &path)
{
    return holdingIn(currentMounts(), path);
}

QVector<Volume> holdingEach(const QStringList &paths)
{
    const QList<Mount> mounts = currentMounts();
    QVector<Volume> volumes;
    volumes.reserve(paths.size());
    for (const QString &path : paths)
        volumes << holdingIn(mounts, path);
    return volumes;
}

} // namespace Volumes
