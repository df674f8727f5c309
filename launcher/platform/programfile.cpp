/*
 * Classifies a path either by asking the file system about it or, for desktop entries, from its
 * text alone.
 */
#include "programfile.h"

#include <QFileInfo>

namespace ProgramFile {

bool isExecutable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool isDesktopEntry(const QString &path)
{
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

} // namespace ProgramFile
