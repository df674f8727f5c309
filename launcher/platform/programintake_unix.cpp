#include "programintake.h"

#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "programfile.h"

namespace ProgramIntake {

namespace {
// A desktop entry's Name goes into the tab file as the entry's first field:
// "|" would split the entry and a line break would not show on the icon.
QString storableName(QString name)
{
    for (QChar &c : name) {
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    name = name.simplified();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}
} // namespace

QString refusal(const QString &path)
{
    if (ProgramFile::isDesktopEntry(path)) {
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
        const QString name = entry.isValid() ? storableName(entry.name()) : QString();
        if (!name.isEmpty())
            return name;
    }
    return fileDefaultName(path);
}

} // namespace ProgramIntake
