#include "filereplace.h"

#include <QFile>

#include <cstdio>

#include <sys/stat.h>

namespace FileReplace {

void prepare(const QString &temporary, const QString &target)
{
    // A new file gets what the user's umask leaves of rw-rw-rw-; a replaced
    // one keeps its own rights (a temporary file is made rw-------).
    struct stat info {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target).constData(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(temporary).constData(), mode);
}

Result replace(const QString &temporary, const QString &target)
{
    // rename() replaces a file whoever holds it open; they keep reading the old one.
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0
        ? Result::Done
        : Result::Failed;
}

} // namespace FileReplace
