/*
 * Works out the launcher's data folder and makes it the working directory; enter() takes the
 * folder from path() and returns failures as text.
 */
#include "datafolder.h"

#include <QDir>

namespace DataFolder {

QString path()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(dataHome) ? dataHome : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/zerivurad"));
}

QString enter()
{
    const QString folder = path();
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("Der Datenordner \u201E%1\u201C kann nicht angelegt werden.").arg(folder);
    if (!QDir::setCurrent(folder))
        return QStringLiteral("Der Datenordner \u201E%1\u201C kann nicht geöffnet werden.").arg(folder);
    return QString();
}

} // namespace DataFolder
