/*
 * Decides on Linux what may become an entry and what it is called. Desktop entries are read for
 * both the refusal and the name, while other files are judged by ending or execute permission and
 * named after the file.
 */
#include "programintake.h"

#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "programfile.h"

namespace ProgramIntake {

QString refusal(const QString &path)
{
    if (ProgramFile::isDesktopEntry(path)) {
        // The entry's own objection wins; the launcher is asked only when the entry raises none.
        const QString why = DesktopEntry::read(path).refusal();
        return why.isEmpty() ? DesktopEntryLauncher::refusal(path) : why;
    }
    // Windows programs may still be started on Linux, through Wine's handlers.
    if (hasWindowsProgramEnding(path) || ProgramFile::isExecutable(path))
        return QString();
    return acceptedFilesMessage();
}

QString acceptedFilesMessage()
{
    return QStringLiteral("Es können nur ausführbare Programme (Dateien mit Ausführungsrecht), Desktop-Einträge "
                          "(.desktop) und Dateien mit den Dateiendungen .exe, .lnk, .msc, .cpl oder .bat "
                          "hinzugefügt werden.");
}

QString fileDialogFilter()
{
    return QStringLiteral("Programme und Desktop-Einträge (*);;Desktop-Einträge (*.desktop);;"
                          "Windows-Programme (*.exe *.lnk *.msc *.cpl *.bat)");
}

QString defaultName(const QString &path)
{
    if (ProgramFile::isDesktopEntry(path)) {
        const DesktopEntry entry = DesktopEntry::read(path);
        // An invalid entry passes on an empty name, which makes entryName() fall back to the file
        // name.
        return entryName(entry.isValid() ? entry.name() : QString(), path);
    }
    return fileDefaultName(path);
}

} // namespace ProgramIntake
