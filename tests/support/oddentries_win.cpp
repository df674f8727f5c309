/*
 * Makes symbolic and hard links with the Win32 calls, and reports pipes and device nodes as
 * impossible in a folder. Both the probe in unavailable() and makeSymbolicLink() go through
 * symbolicLinkError(), so a test is skipped by the same check that would fail it. The makers for
 * the impossible kinds return false, and openPipeEnd() returns -1.
 */
#include "oddentries.h"

#include <QDir>
#include <QTemporaryDir>

#include <windows.h>

namespace OddEntries {

namespace {
std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Allowed without administrator rights in developer mode (Windows 10 1703 on).
constexpr DWORD UnprivilegedCreate = 0x2;

// Made, or the error that kept it from being made.
DWORD symbolicLinkError(const QString &target, const QString &path)
{
    // The new link's name comes first and its target second, the reverse of this function's
    // parameters.
    if (!CreateSymbolicLinkW(native(path).c_str(), native(target).c_str(), UnprivilegedCreate))
        return GetLastError();
    // Success is believed only once the path carries a reparse point; otherwise
    // ERROR_CALL_NOT_IMPLEMENTED is returned, which unavailable() explains apart from the other
    // errors.
    const DWORD attributes = GetFileAttributesW(native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return ERROR_CALL_NOT_IMPLEMENTED;
    return ERROR_SUCCESS;
}
} // namespace

QString unavailable(Kind kind)
{
    switch (kind) {
    case Kind::SymbolicLink: {
        // Tried once in a folder of its own: it needs a right or developer
        // mode, and Wine reports success without making a link.
        static const QString reason = [] {
            // The target is never created: a symbolic link may dangle, so the link alone decides.
            // The static keeps the first answer for the whole program run.
            QTemporaryDir scratch;
            const DWORD error = symbolicLinkError(scratch.filePath(QStringLiteral("target")),
                                                  scratch.filePath(QStringLiteral("link")));
            if (error == ERROR_CALL_NOT_IMPLEMENTED)
                return QStringLiteral("CreateSymbolicLinkW reports success but makes no link (as Wine does)");
            if (error != ERROR_SUCCESS)
                return QStringLiteral("CreateSymbolicLinkW fails with error %1 (1314: the right to make "
                                      "links is missing and developer mode is off)")
                    .arg(error);
            return QString();
        }();
        return reason;
    }
    case Kind::HardLink:
        return QString();
    case Kind::NamedPipe:
        return QStringLiteral("Windows keeps named pipes apart from the folders (\\\\.\\pipe\\)");
    case Kind::DeviceNode:
        return QStringLiteral("Windows puts no device nodes in folders");
    }
    return QString();
}

bool makeSymbolicLink(const QString &target, const QString &path)
{
    return symbolicLinkError(target, path) == ERROR_SUCCESS;
}

bool makeHardLink(const QString &existing, const QString &path)
{
    // The new name comes first here too.
    return CreateHardLinkW(native(path).c_str(), native(existing).c_str(), nullptr) != 0;
}

bool makeNamedPipe(const QString &)
{
    return false;
}

bool makeNullDevice(const QString &)
{
    return false;
}

int openPipeEnd(const QString &)
{
    return -1;
}

void closePipeEnd(int)
{
}

} // namespace OddEntries
