#include "handofffile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HandoffFile {

namespace {
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Opened without following a link (O_NOFOLLOW fails on one) and without
// waiting (a pipe opens at once instead of waiting for a writer); then only a
// regular file of one name is kept.
int openRegular(const QString &path, int access, struct stat *st)
{
    const int fd = ::open(native(path).constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || st->st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

Kind kindOf(const QString &path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

std::optional<Contents> read(const QString &path, qint64 limit)
{
    struct stat st {};
    const int fd = openRegular(path, O_RDONLY, &st);
    if (fd < 0)
        return std::nullopt;
    Contents contents;
    contents.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    // One byte past the limit tells whether there was more.
    QByteArray bytes(int(limit + 1), Qt::Uninitialized);
    qint64 total = 0;
    bool failed = false;
    while (total < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        total += got;
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    contents.complete = total <= limit;
    bytes.truncate(int(qMin(total, limit)));
    contents.bytes = bytes;
    return contents;
}

bool remove(const QString &path)
{
    // unlink() never follows a link and refuses a folder.
    return ::unlink(native(path).constData()) == 0;
}

bool truncate(const QString &path)
{
    struct stat st {};
    const int fd = openRegular(path, O_WRONLY, &st);
    if (fd < 0)
        return false;
    const bool emptied = ::ftruncate(fd, 0) == 0;
    ::close(fd);
    return emptied;
}

bool replace(const QString &source, const QString &target)
{
    return ::rename(native(source).constData(), native(target).constData()) == 0;
}

bool syncToDisk(QFile &file)
{
    return file.handle() >= 0 && ::fsync(file.handle()) == 0;
}

} // namespace HandoffFile
