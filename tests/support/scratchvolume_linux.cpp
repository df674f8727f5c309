/*
 * Mounts a size-limited tmpfs for as long as the object lives. The constructor stops at the first
 * step that fails and leaves the reason in m_error; m_mounted is set last, so the destructor
 * unmounts only what was mounted here. fill() and makeReadOnly() act on m_path and need
 * isMounted() to be true, or they would work on whatever lies at that path.
 */
#include "scratchvolume.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

ScratchVolume::ScratchVolume(const QString &mountPoint, int bytes)
    : m_path(mountPoint)
{
    if (::geteuid() != 0) {
        m_error = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    if (!QDir().mkpath(mountPoint)) {
        m_error = QStringLiteral("cannot create ") + mountPoint;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_error = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

ScratchVolume::~ScratchVolume()
{
    // Detached, so that a file still open or a working directory inside it
    // cannot keep it mounted.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool ScratchVolume::fill()
{
    const QByteArray name = QFile::encodeName(m_path + QStringLiteral("/filler"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, '\0');
    bool full = false;
    // Block by block, then byte by byte, until nothing more fits.
    for (int size : {4096, 1}) {
        while (::write(fd, block.constData(), size) == size) {
        }
        // The byte pass overwrites the block pass's result, so full is true only when not even one
        // more byte fits.
        full = errno == ENOSPC;
    }
    ::close(fd);
    return full;
}

bool ScratchVolume::makeReadOnly()
{
    return ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
