// The launch table of Windows: the shell runs what CreateProcess cannot, and
// whatever must be opened as a double click opens it.
#include "launchtable.h"

#include <QFileInfo>

namespace LaunchTable {

Method methodFor(Role role, const QString &path)
{
    // Companions open as a double click would open them; the service starter
    // too, since only the shell honours the elevation its manifest asks for.
    if (role != Role::Program)
        return Method::Desktop;
    // Shortcuts need the shell to resolve them. Control panel items and
    // management consoles are no programs to CreateProcess: only the shell
    // runs them through control.exe and mmc.exe.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (namesShortcut(path) || suffix == QLatin1String("cpl") || suffix == QLatin1String("msc"))
        return Method::Desktop;
    return Method::Process;
}

QString serviceStarterName()
{
    return QStringLiteral("Virivuz.exe");
}

} // namespace LaunchTable
