/*
 * Fills a stamp from one attribute query, after longPath() has made the path fit for long names;
 * an empty path or a failed query gives the default stamp.
 */
#include "filestamp.h"

#include <QDir>

#include <windows.h>

namespace {
qint64 count(const FILETIME &time)
{
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Paths as long as MAX_PATH and longer reach the file only with the "\\?\"
// prefix, as Qt's own file engine gives them.
QString longPath(const QString &path)
{
    // Cleaned first, because behind the prefix Windows no longer resolves "." and ".." or converts
    // slashes.
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (native.size() < MAX_PATH || native.startsWith(QLatin1String("\\\\?\\")))
        return native;
    // A share's own two backslashes give way to the prefix: \\server\share\a becomes
    // \\?\UNC\server\share\a.
    if (native.startsWith(QLatin1String("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    if (native.size() > 2 && native.at(1) == QLatin1Char(':'))
        return QStringLiteral("\\\\?\\") + native;
    return native;
}
} // namespace

FileStamp stampOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString native = longPath(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t *>(native.utf16()), GetFileExInfoStandard, &data))
        return {};
    return FileStamp{true, qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow), count(data.ftLastWriteTime),
                     count(data.ftCreationTime)};
}
