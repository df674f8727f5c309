#ifndef PROGRAMINTAKE_H
#define PROGRAMINTAKE_H

#include <QString>

// Which files this platform takes as programs, from a drop or through the
// "Öffnen" dialog, and the name a new entry starts with. Windows takes
// programs by their ending; Linux also takes executable files and desktop
// entries.
namespace ProgramIntake {

// Empty when the file at `path` can become an entry, else the German
// message that tells the user why not.
QString refusal(const QString &path);

// Names what this platform takes, for anything else that is offered.
QString acceptedFilesMessage();

// The filters of the file dialog that chooses a program.
QString fileDialogFilter();

// The name an entry for `path` starts with: a desktop entry's own (German)
// Name, else the file name up to its first dot; first character upper-cased.
QString defaultName(const QString &path);

// Shared by the platforms: the endings of Windows programs, shortcuts,
// batch files, control panel items and management consoles.
bool hasWindowsProgramEnding(const QString &path);
// The file name up to its first dot, first character upper-cased.
QString fileDefaultName(const QString &path);
// A name taken from a program's own description (a desktop entry's Name, a
// shortcut's name) as an entry can store and show it: "|" would split the
// entry and a line break would not show on the icon, so both become blanks;
// blanks simplified, first character upper-cased.
QString storableName(QString name);
// The name an entry gets from the name a program gives itself:
// storableName(givenName), or fileDefaultName(path) when nothing is left.
QString entryName(const QString &givenName, const QString &path);

} // namespace ProgramIntake

#endif
