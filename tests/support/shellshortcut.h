#ifndef SHELLSHORTCUT_H
#define SHELLSHORTCUT_H

#include <QString>

// Windows shortcuts made as Explorer makes them, through the shell's link
// interface (IShellLinkW saved by IPersistFile). The calling thread must
// have COM set up. Windows only.
namespace ShellShortcut {

// Saves a shortcut to `target` at `link` (making its folders), with an
// icon location when `icon` is given. Returns whether it was saved.
bool make(const QString &link, const QString &target, const QString &icon = QString(), int iconIndex = 0);

} // namespace ShellShortcut

#endif
