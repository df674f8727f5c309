// The launch table of Linux desktops, where the desktop opens files instead
// of running them: whatever is a program starts as a process, only other
// files go to the desktop.
#include "launchtable.h"

#include <QFileInfo>

namespace LaunchTable {

namespace {
bool isProgramFile(const QString &path)
{
    // Desktop entries are often marked executable but are no programs; the
    // desktop knows how to launch them.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable()
        && info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0;
}
} // namespace

Method methodFor(Role role, const QString &path)
{
    if (role == Role::ServiceStarter)
        return Method::Process;
    if (role == Role::Program && !namesShortcut(path))
        return Method::Process;
    // Companions and shortcuts are opened as a double click would, except
    // that a program among them runs instead of being shown.
    return isProgramFile(path) ? Method::Process : Method::Desktop;
}

QString serviceStarterPath(const QString &workingDirectory)
{
    return workingDirectory + QStringLiteral("/Virivuz");
}

} // namespace LaunchTable
