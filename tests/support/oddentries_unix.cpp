/*
 * Makes links, pipes and device nodes with the POSIX calls, turning each path into the file
 * system's encoding first. Only the device node has a precondition that unavailable() tests: an
 * effective user of root. The makers replace nothing: an existing `path` makes them return false.
 */
#include "oddentries.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace OddEntries {

QString unavailable(Kind kind)
{
    if (kind == Kind::DeviceNode && ::geteuid() != 0)
        return QStringLiteral("creating a device node needs root");
    return QString();
}

bool makeSymbolicLink(const QString &target, const QString &path)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

bool makeHardLink(const QString &existing, const QString &path)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(path).constData()) == 0;
}

bool makeNamedPipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeNullDevice(const QString &path)
{
    // Major 1, minor 3 is the null device on Linux; the process's umask still narrows the 0666
    // mode.
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

int openPipeEnd(const QString &path)
{
    // Read and write end at once, so the open itself never waits.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
}

void closePipeEnd(int end)
{
    if (end >= 0)
        ::close(end);
}

} // namespace OddEntries
