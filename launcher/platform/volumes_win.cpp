#include "volumes.h"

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

Volume holding(const QString &path)
{
    const QString clean = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (isShare(clean)) {
        const QString share = shareOf(clean);
        return Volume{share, true, share, false};
    }
    if (clean.size() >= 2 && clean.at(1) == QLatin1Char(':')) {
        const QString drive = clean.left(2).toUpper();
        const QString root = drive + QLatin1Char('\\');
        const UINT type = GetDriveTypeW(reinterpret_cast<const wchar_t *>(root.utf16()));
        // A mapped network drive is a share under a letter.
        return Volume{drive, type == DRIVE_REMOTE, drive + QLatin1Char('/'), type == DRIVE_REMOVABLE};
    }
    return Volume{QString(), false, QString(), false};
}

} // namespace Volumes
