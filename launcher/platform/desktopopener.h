#ifndef DESKTOPOPENER_H
#define DESKTOPOPENER_H

#include <QString>

// Opening files the way the desktop does: shortcuts, companion programs and
// the service starter. On Windows the shell runs programs and shortcuts
// itself (and asks for elevation where a program's manifest wants it). Where
// the desktop only shows a file, an executable is started as a process in
// its own folder instead, and only other files go to the desktop.
namespace DesktopOpener {

// Opens a companion program or shortcut, without arguments and without
// waiting; a relative path counts from the working directory. Returns
// whether it was handed on.
bool open(const QString &path);

// Opens the service starter of the given working directory; it reads its
// hand-off file from there.
bool openServiceStarter(const QString &workingDirectory);

} // namespace DesktopOpener

#endif
