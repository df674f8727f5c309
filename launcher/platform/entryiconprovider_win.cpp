#include "entryiconprovider.h"

#include <QFileInfo>
#include <QMutexLocker>

EntryIconProvider::EntryIconProvider() = default;

QIcon EntryIconProvider::icon(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    return m_files.icon(QFileInfo(path));
}
