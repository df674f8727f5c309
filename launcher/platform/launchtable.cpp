#include "launchtable.h"

#include "desktopentrylauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace LaunchTable {

namespace {
bool startProcess(const QFileInfo &info, const QString &folder)
{
    // An absolute path keeps a bare name from being searched on PATH, where
    // it could find a different program than the one next to the tab files.
    const QString program = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString directory = QDir::toNativeSeparators(folder);
    // The path is the program and the argument list stays empty, so no
    // character in a file name can add arguments. Detached, the program
    // outlives the launcher and nothing it writes is held in our memory.
    return QProcess::startDetached(program, QStringList(), directory);
}

bool openWithDesktop(const QFileInfo &info)
{
    // fromLocalFile keeps "#" and "%" in file names from being read as a
    // fragment or an escape, which would open a different file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
} // namespace

bool start(Role role, const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    switch (methodFor(role, path)) {
    case Method::Process:
        return startProcess(info, role == Role::ServiceStarter ? QDir::currentPath() : info.absolutePath());
    case Method::Desktop:
        return openWithDesktop(info);
    case Method::DesktopEntry:
        return DesktopEntryLauncher::launch(info.absoluteFilePath());
    }
    return false;
}

QString serviceStarterPath(const QString &workingDirectory)
{
    for (const QString &folder : {QCoreApplication::applicationDirPath(), workingDirectory}) {
        const QString path = folder + QLatin1Char('/') + serviceStarterName();
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool namesShortcut(const QString &path)
{
    return path.contains(QLatin1String(".lnk"), Qt::CaseInsensitive);
}

} // namespace LaunchTable
