#include "desktopopener.h"

#include "programstarter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace DesktopOpener {

namespace {
#ifdef Q_OS_WIN
// The shell's "open" runs programs, so everything goes through it; the
// service starter must, because only the shell honours its elevation request.
constexpr bool DesktopRunsPrograms = true;
const char *const ServiceStarterName = "Virivuz.exe";
#else
constexpr bool DesktopRunsPrograms = false;
const char *const ServiceStarterName = "Virivuz";
#endif

bool startsAsProcess(const QFileInfo &info)
{
    // Desktop entries are often marked executable but are not programs; the
    // desktop knows how to launch them.
    return !DesktopRunsPrograms && info.isFile() && info.isExecutable()
        && info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0;
}

QUrl fileUrl(const QString &path)
{
    // fromLocalFile gives the same "file:///" URL as plain concatenation for
    // ordinary paths, but keeps "#" and "%" in file names from being read as
    // a fragment or an escape, which would open a different file.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}
} // namespace

bool open(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (startsAsProcess(info))
        return ProgramStarter::start(info.absoluteFilePath());
    return QDesktopServices::openUrl(fileUrl(path));
}

bool openServiceStarter(const QString &workingDirectory)
{
    const QString path = workingDirectory + QLatin1Char('/') + QLatin1String(ServiceStarterName);
    if (DesktopRunsPrograms)
        return QDesktopServices::openUrl(fileUrl(path));
    return ProgramStarter::start(path);
}

} // namespace DesktopOpener
