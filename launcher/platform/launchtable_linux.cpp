// The launch table of Linux desktops, where the desktop opens files instead
// of running them: whatever is a program starts as a process, desktop
// entries as the desktop's menu starts them, only other files go to the
// desktop.
#include "launchtable.h"

#include "programfile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace LaunchTable {

Method methodFor(Role role, const QString &path)
{
    if (role == Role::ServiceStarter)
        return Method::Process;
    // Opened by the desktop they would show up in an editor; they are
    // launched instead, whatever their name holds and however they are marked.
    if (ProgramFile::isDesktopEntry(path))
        return Method::DesktopEntry;
    if (role == Role::Program && !namesShortcut(path))
        return Method::Process;
    // Companions and shortcuts are opened as a double click would, except
    // that a program among them runs instead of being shown.
    return ProgramFile::isExecutable(path) ? Method::Process : Method::Desktop;
}

QString serviceStarterName()
{
    return QStringLiteral("Virivuz");
}

bool openWithDesktop(const QString &path, const QString &, bool)
{
    // The desktop picks the folder itself and reports nothing of its own. fromLocalFile keeps "#" and "%"
    // in file names from being read as a fragment or an escape, which would
    // open a different file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace LaunchTable
