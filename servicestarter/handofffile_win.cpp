/*
 * Carries out the hand-off's file operations with Win32 calls that act on the entry at a path, not
 * on what a link points to. Reading and emptying both go through openRegular(), which judges the
 * handle it has just opened, so the file that passed the checks is the one then used, whatever
 * happens to the path meanwhile. Asking for the kind and removing go by the path's attributes,
 * looked up afresh on each call.
 */
#include "handofffile.h"

#include <QFile>

#include <windows.h>

#include <io.h>

#include <string>

namespace HandoffFile {

namespace {
std::wstring native(const QString &path)
{
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
}

// Closes its handle on every way out of a function. Copying is deleted because two owners would
// close the same handle twice.
class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_handle; }
    bool isValid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target;
// the checks then keep only a regular file on a disk that has one name.
HANDLE openRegular(const QString &path, DWORD access, BY_HANDLE_FILE_INFORMATION *info)
{
    HANDLE handle = CreateFileW(native(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return handle;
    const DWORD odd = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    // The order matters: info holds nothing to test until GetFileInformationByHandle() has filled
    // it.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, info)
        || (info->dwFileAttributes & odd) != 0 || info->nNumberOfLinks != 1) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

QDateTime fromFileTime(const FILETIME &time)
{
    // 100-nanosecond steps since 1601-01-01 UTC.
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // 10000 ticks make a millisecond: 116444736000000000 ticks give 11644473600000 ms, less this
    // difference 0, which is 1970-01-01 UTC.
    constexpr qint64 EpochDifferenceMs = 11644473600000LL;
    return QDateTime::fromMSecsSinceEpoch(ticks / 10000 - EpochDifferenceMs);
}
} // namespace

Kind kindOf(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Any other error, such as denied access, counts as Other, so appendNames() refuses the
        // path instead of taking it for free.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Other;
    }
    // Tested before the folder attribute, because a junction carries both and would otherwise come
    // out as Other.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::Link;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return Kind::Other;
    return Kind::Regular;
}

std::optional<Contents> read(const QString &path, qint64 limit)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const Handle file(openRegular(path, GENERIC_READ, &info));
    if (!file.isValid())
        return std::nullopt;
    Contents contents;
    contents.modified = fromFileTime(info.ftLastWriteTime);
    // One byte past the limit tells whether there was more.
    QByteArray bytes(int(limit + 1), Qt::Uninitialized);
    qint64 total = 0;
    while (total < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + total, DWORD(bytes.size() - total), &got, nullptr))
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    // With a limit of 1048576, a file of exactly that size is complete; one byte more makes total
    // 1048577, and the extra byte is cut off below.
    contents.complete = total <= limit;
    bytes.truncate(int(qMin(total, limit)));
    contents.bytes = bytes;
    return contents;
}

bool remove(const QString &path)
{
    // A junction or a link to a folder is itself a folder entry; removing it
    // leaves its target alone, and a real folder with content is refused.
    const DWORD attributes = GetFileAttributesW(native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && RemoveDirectoryW(native(path).c_str());
    return DeleteFileW(native(path).c_str()) != 0;
}

bool truncate(const QString &path)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const Handle file(openRegular(path, GENERIC_WRITE, &info));
    if (!file.isValid())
        return false;
    // SetEndOfFile() cuts at the current position, so the pointer is set to 0 first.
    LARGE_INTEGER start{};
    return SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) && SetEndOfFile(file.get());
}

bool replace(const QString &source, const QString &target)
{
    // Replaces the target entry, a link included, without following it.
    return MoveFileExW(native(source).c_str(), native(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        != 0;
}

// Reaches only what Qt has already passed to the system, so writeWhole() calls flush() first.
bool syncToDisk(QFile &file)
{
    const intptr_t handle = _get_osfhandle(file.handle());
    return handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}

} // namespace HandoffFile
