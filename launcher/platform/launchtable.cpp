#include "launchtable.h"

#include "desktopentrylauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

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
    // On Windows a program whose manifest asks for administrator rights
    // cannot be created directly (error 740); Qt then hands it to the
    // shell's elevation prompt, in the same folder.
    return QProcess::startDetached(program, QStringList(), directory);
}

} // namespace

bool start(Role role, const QString &path, const QString &workingDirectory)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Programs and companions run in the folder that holds them; the service
    // starter in the launcher's working directory, where its hand-off file lies.
    const QString folder = role == Role::ServiceStarter ? workingDirectory : info.absolutePath();
    switch (methodFor(role, path)) {
    case Method::Process:
        return startProcess(info, folder);
    case Method::Desktop:
        // Only a service starter that did not start is told by the window.
        return openWithDesktop(info.absoluteFilePath(), folder, role == Role::ServiceStarter);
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
