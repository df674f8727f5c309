#include "withoutreadrights.h"

#include <QFile>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// "nobody": any user but root is bound by the mode of a file.
constexpr uid_t Nobody = 65534;
} // namespace

WithoutReadRights::WithoutReadRights()
{
    if (::geteuid() != 0)
        return; // bound by the mode already
    // The file-system user of this thread alone; leaving root drops the
    // rights to pass over a file's mode, coming back restores them.
    ::setfsuid(Nobody);
    m_switched = static_cast<uid_t>(::setfsuid(Nobody)) == Nobody;
    if (!m_switched)
        m_unavailable = QStringLiteral("the file-system user cannot be switched to nobody");
}

WithoutReadRights::~WithoutReadRights()
{
    if (m_switched)
        ::setfsuid(0);
}

bool WithoutReadRights::lockOut(const QString &file)
{
    return ::chmod(QFile::encodeName(file).constData(), 0) == 0;
}

bool WithoutReadRights::openFolder(const QString &folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
}
