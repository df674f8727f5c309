#include "filereplace.h"

#include <QDir>

#include <windows.h>

namespace FileReplace {

void prepare(const QString &, const QString &)
{
    // ReplaceFileW keeps the replaced file's attributes and security itself.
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
