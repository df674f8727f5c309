/*
 * Reads the memory figures of the calling process, two from Linux's /proc and one from glibc's
 * allocator. Each answers 0 when its source is absent or cannot be read, so callers have to take 0
 * as unknown.
 */
#include "residentmemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#include <malloc.h>
#define HAVE_MALLINFO2
#endif

namespace ResidentMemory {

qint64 bytes()
{
#ifdef Q_OS_LINUX
    // statm: size resident shared text lib data dt, in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    // The second field counts pages, not bytes: 2500 pages of 4096 bytes are 10,240,000 bytes.
    return fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
#else
    return 0;
#endif
}

qint64 heapBytes()
{
#ifdef HAVE_MALLINFO2
    return static_cast<qint64>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

qint64 peakBytes()
{
#ifdef Q_OS_LINUX
    // status: "VmHWM:     1234 kB", the high-water mark of the resident set.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Cutting the six characters of the label leaves "1234 kB" after simplified(); the unit is
        // 1024 bytes, so this gives 1,263,616.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
#else
    return 0;
#endif
}

} // namespace ResidentMemory
