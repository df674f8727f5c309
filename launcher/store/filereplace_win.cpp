#include "filereplace.h"

#include <QDir>

#include <windows.h>

namespace FileReplace {

void prepare(const QString &temporary, const QString &target)
{
    // ReplaceFileW keeps the replaced file's attributes and security itself
    // on Windows; Wine's keeps no attributes, so they are given to the new
    // file beforehand as well (read-only aside: such a file is not saved).
    const DWORD attributes = GetFileAttributesW(QDir::toNativeSeparators(target).toStdWString().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    const DWORD kept = attributes
        & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0)
        SetFileAttributesW(QDir::toNativeSeparators(temporary).toStdWString().c_str(), kept);
}

Result replace(const QString &temporary, const QString &target)
{
    const std::wstring from = QDir::toNativeSeparators(temporary).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    // ReplaceFileW, unlike a rename over the file, keeps the file's
    // attributes, security and creation time, and succeeds while another
    // program reads it with delete sharing (as indexers and most scanners do).
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return Result::Done;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
        // No file to replace (any more): the temporary one simply becomes it.
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return Result::Done;
        error = GetLastError();
    }
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED: // also a file being deleted that someone still holds
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return Result::Held;
    default:
        return Result::Failed;
    }
}

} // namespace FileReplace
