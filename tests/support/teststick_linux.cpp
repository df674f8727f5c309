/*
 * Shows one tmpfs at two paths: a ScratchVolume mounts it at m_first, and a bind mount repeats it
 * at m_second. Each lasts without the other, so files stay reachable through second() after
 * unmountFirst(). An empty m_missing means both mounts succeeded.
 */
#include "teststick.h"

#include "scratchvolume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/mount.h>
#include <unistd.h>

namespace {
const QString Place = QStringLiteral("/run/media");
} // namespace

TestStick::TestStick(const QString &name)
{
    if (::geteuid() != 0) {
        m_missing = QStringLiteral("mounting a tmpfs and binding it a second time needs root");
        return;
    }
    m_hadPlace = QFileInfo::exists(Place);
    m_base = QStringLiteral("%1/%2-%3").arg(Place, name).arg(QCoreApplication::applicationPid());
    m_first = m_base + QStringLiteral("/one");
    m_second = m_base + QStringLiteral("/two");
    m_volume = std::make_unique<ScratchVolume>(m_first, 4 * 1024 * 1024);
    if (!m_volume->isMounted()) {
        m_missing = m_volume->error();
        return;
    }
    if (!QDir().mkpath(m_second)
        || ::mount(QFile::encodeName(m_first).constData(), QFile::encodeName(m_second).constData(), nullptr,
                   MS_BIND, nullptr)
            != 0)
        m_missing = QStringLiteral("the bind mount failed");
}

TestStick::~TestStick()
{
    // Empty only when the constructor gave up before making anything.
    if (m_base.isEmpty())
        return;
    ::umount2(QFile::encodeName(m_second).constData(), MNT_DETACH);
    // Both mounts must go before the folders, or the removal would meet busy mount points.
    m_volume.reset();
    QDir(m_base).removeRecursively();
    // rmdir() removes only an empty folder, so another stick's folder there keeps it.
    if (!m_hadPlace)
        QDir().rmdir(Place);
}

bool TestStick::unmountFirst()
{
    return m_missing.isEmpty() && ::umount2(QFile::encodeName(m_first).constData(), MNT_DETACH) == 0;
}
