#include "volumes.h"

#include <QHash>
#include <QStringList>

#include <qt_windows.h>

// A volume is a drive ("C:") or a share ("//server/share"). A drive letter
// that is not there and a share that does not answer fall under the same
// rule as a missing folder: the entry is kept and shown as not reachable.
// Asking for a drive's type reads the system's drive table, not the drive,
// so it is safe while the drive hangs.
namespace Volumes {

namespace {
bool isShare(const QString &path)
{
    return path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\"));
}

QString shareOf(const QString &path)
{
    // //server/share/... : the first two parts after the leading slashes.
    const QStringList parts = path.mid(2).split(QLatin1Char('/'));
    return QStringLiteral("//") + parts.value(0).toLower() + QLatin1Char('/') + parts.value(1).toLower();
}
} // namespace

namespace {
// The drive of a path ("C:"), empty for a share or a path without one.
QString driveOf(const QString &clean)
{
    return clean.size() >= 2 && clean.at(1) == QLatin1Char(':') && !isShare(clean) ? clean.left(2).toUpper()
                                                                                     : QString();
}

Volume volumeOf(const QString &clean, UINT driveType)
{
    if (isShare(clean)) {
        const QString share = shareOf(clean);
        return Volume{share, true, share, false};
    }
    const QString drive = driveOf(clean);
    if (!drive.isEmpty()) {
        // A mapped network drive is a share under a letter.
        return Volume{drive, driveType == DRIVE_REMOTE, drive + QLatin1Char('/'), driveType == DRIVE_REMOVABLE};
    }
    return Volume{QString(), false, QString(), false};
}

UINT typeOf(const QString &drive)
{
    const QString root = drive + QLatin1Char('\\');
    return GetDriveTypeW(reinterpret_cast<const wchar_t *>(root.utf16()));
}
} // namespace

Volume holding(const QString &path)
{
    const QString clean = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString drive = driveOf(clean);
    return volumeOf(clean, drive.isEmpty() ? DRIVE_UNKNOWN : typeOf(drive));
}

QVector<Volume> holdingEach(const QStringList &paths)
{
    // Each drive is asked once: under Wine each question takes a while.
    QHash<QString, UINT> types;
    QVector<Volume> volumes;
    volumes.reserve(paths.size());
    for (const QString &path : paths) {
        const QString clean = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString drive = driveOf(clean);
        UINT type = DRIVE_UNKNOWN;
        if (!drive.isEmpty()) {
            const auto known = types.constFind(drive);
            type = known != types.constEnd() ? *known : *types.insert(drive, typeOf(drive));
        }
        volumes << volumeOf(clean, type);
    }
    return volumes;
}

} // namespace Volumes
