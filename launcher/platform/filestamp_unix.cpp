/*
 * Fills a stamp from one stat() call, which follows links; an empty path or a failed call gives
 * the default stamp, exists false.
 */
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {
qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}
} // namespace

FileStamp stampOf(const QString &path)
{
    struct stat status;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return FileStamp{true, qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}
