#include "programstarter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace ProgramStarter {

namespace {
#ifdef Q_OS_WIN
// Control panel items and management consoles are no programs to
// CreateProcess: only the shell knows to run them through control.exe and
// mmc.exe, so they would otherwise silently fail to start.
bool needsShell(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    return suffix == QLatin1String("cpl") || suffix == QLatin1String("msc");
}
#else
bool needsShell(const QFileInfo &)
{
    return false;
}
#endif
} // namespace

bool start(const QString &path)
{
    if (path.isEmpty())
        return false;
    // An absolute path keeps a bare name from being searched on PATH, where
    // it could find a different program than the one next to the tab files.
    const QFileInfo info(path);
    if (needsShell(info))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    const QString program = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString directory = QDir::toNativeSeparators(info.absolutePath());
    // The path is the program and the argument list stays empty, so no
    // character in a file name can add arguments. Detached, the program
    // outlives the launcher and nothing it writes is held in our memory.
    return QProcess::startDetached(program, QStringList(), directory);
}

} // namespace ProgramStarter
