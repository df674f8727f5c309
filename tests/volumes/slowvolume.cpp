/*
 * Runs the slowfs program as a child process and steers it through a control file. Files are put
 * and taken in the backing folder, so those calls don't wait on the volume even while it is held.
 * A delay or "hold" goes into the control file, which the server reads anew at each lookup.
 * Mounting and unmounting both go by the system's mount table, since a look at the mount point
 * could itself hang.
 */
#include "slowvolume.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {
constexpr int MountTimeoutMs = 10000;

QString mountHelper()
{
    return QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
}
} // namespace

// Both folders and the control file are made here because the server is handed their paths when it
// starts; "0" means no delay.
SlowVolume::SlowVolume(const QString &root)
    : m_files(root + QStringLiteral("/files"))
    , m_mount(root + QStringLiteral("/mount"))
    , m_control(root + QStringLiteral("/control"))
{
    QDir().mkpath(m_files);
    QDir().mkpath(m_mount);
    writeControl("0");
}

SlowVolume::~SlowVolume()
{
    unmount();
}

QString SlowVolume::unavailableReason()
{
#ifdef Q_OS_WIN
    return QStringLiteral("FUSE, which makes a volume slow or hung on purpose, is Linux's");
#else
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("no /dev/fuse on this machine");
    if (geteuid() != 0)
        return QStringLiteral("mounting a FUSE file system here needs root");
    if (mountHelper().isEmpty())
        return QStringLiteral("fusermount3 is missing (package fuse3)");
    if (!QFileInfo(QStringLiteral(SLOWFS_PROGRAM)).isExecutable())
        return QStringLiteral("the slowfs program was not built (libfuse3-dev missing)");
    return QString();
#endif
}

bool SlowVolume::mount()
{
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral(SLOWFS_PROGRAM), {m_files, m_control, m_mount});
    // A started process is not yet a mounted volume, hence the wait on the mount table below.
    if (!m_server.waitForStarted())
        return false;
    // The mount table is read, never the mount point, which may be slow.
    QElapsedTimer timer;
    timer.start();
    while (!isListed()) {
        // A server that ends early fails the mount at once instead of using up the whole time
        // limit.
        if (timer.elapsed() > MountTimeoutMs || m_server.state() == QProcess::NotRunning) {
            unmount();
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

// Can be called again, as the destructor does after a test's own call: a stopped server and an
// unlisted mount are both skipped.
void SlowVolume::unmount()
{
    if (m_server.state() != QProcess::NotRunning) {
        // Killed, the file system lets every lookup still waiting fail at
        // once instead of hanging its thread for good.
        m_server.kill();
        m_server.waitForFinished();
    }
    if (isListed())
        QProcess::execute(mountHelper(), {QStringLiteral("-u"), QStringLiteral("-z"), m_mount});
}

void SlowVolume::setDelay(int milliseconds)
{
    // A negative number acts like "hold", because slowfs waits as long as the value it reads is
    // below zero.
    writeControl(QByteArray::number(milliseconds));
}

void SlowVolume::hold()
{
    writeControl("hold");
}

QString SlowVolume::mountPoint() const
{
    return m_mount;
}

QString SlowVolume::put(const QString &relativePath)
{
    const QString file = m_files + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write("x");
    return pathOf(relativePath);
}

void SlowVolume::take(const QString &relativePath)
{
    const QString path = m_files + QLatin1Char('/') + relativePath;
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

QString SlowVolume::sourceOf(const QString &relativePath) const
{
    return m_files + QLatin1Char('/') + relativePath;
}

QString SlowVolume::pathOf(const QString &relativePath) const
{
    return m_mount + QLatin1Char('/') + relativePath;
}

void SlowVolume::writeControl(const QByteArray &word)
{
    // Written whole and renamed into place, so the file system never reads
    // half a word.
    const QString temporary = m_control + QStringLiteral(".new");
    QFile out(temporary);
    if (out.open(QIODevice::WriteOnly))
        out.write(word);
    // Closing flushes the word to disk before the rename makes it visible to the server.
    out.close();
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_control).constData());
}

bool SlowVolume::isListed() const
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray point = QFile::encodeName(m_mount);
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // The fifth field is the mount point: "36 35 0:50 / /tmp/t/mount ro" gives "/tmp/t/mount"
        // at index 4.
        if (fields.size() > 4 && fields.at(4) == point)
            return true;
    }
    return false;
}
