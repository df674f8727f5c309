/*
 * Gives both platform halves the same entry name, arguments and program comparison, so that
 * state() finds again what set() wrote.
 */
#include "sessionstart.h"

#include "datafolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace SessionStart {

namespace {
Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// On Windows "C:\Apps\X\" becomes "c:/apps/x". entryName() hashes this form, so changing it would
// orphan the entries already written.
QString comparable(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return pathCase() == Qt::CaseInsensitive ? clean.toLower() : clean;
}
} // namespace

QString entryName(const QString &folder)
{
    const QByteArray hash = QCryptographicHash::hash(comparable(folder).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("Zerivurad-") + QString::fromLatin1(hash.toHex().left(12));
}

QStringList arguments(const Launcher &launcher, bool trayOnly)
{
    QStringList arguments;
    if (launcher.dataFolder)
        arguments << QLatin1String(DataFolder::Option);
    else
        arguments << QLatin1String(FolderOption) << QDir::toNativeSeparators(launcher.folder);
    if (trayOnly)
        arguments << QLatin1String(TrayOption);
    return arguments;
}

bool sameProgram(const QString &program, const QString &launcherProgram)
{
    // The canonical paths also match through symbolic links. They are empty for missing files, so
    // without the exists() test two missing files would count as the same.
    return comparable(program) == comparable(launcherProgram)
           || (QFileInfo::exists(program) && QFileInfo(program).canonicalFilePath() == QFileInfo(launcherProgram).canonicalFilePath());
}

} // namespace SessionStart
