#include "filestamp.h"

#include <QDir>

#include <windows.h>

namespace {
qint64 count(const FILETIME &time)
{
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}
} // namespace

FileStamp stampOf(const QString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.isEmpty()
        || !GetFileAttributesExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                 GetFileExInfoStandard, &data))
        return {};
    return FileStamp{true, qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow), count(data.ftLastWriteTime),
                     count(data.ftCreationTime)};
}
