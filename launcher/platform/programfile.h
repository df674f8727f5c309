#ifndef PROGRAMFILE_H
#define PROGRAMFILE_H

#include <QString>

// What kind of file a program path names, as far as starting it goes.
namespace ProgramFile {

// A regular file (after following links) that the user may execute: an ELF
// program, a script with "#!", an AppImage. Folders, devices and files
// without the execute bit are not.
bool isExecutable(const QString &path);

// A desktop entry, judged by its ending ".desktop" as desktops do.
bool isDesktopEntry(const QString &path);

} // namespace ProgramFile

#endif
