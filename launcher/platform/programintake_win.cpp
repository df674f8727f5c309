/*
 * Judges files on Windows by their ending alone and names them from the file name. The disk is not
 * consulted, so a path to a missing file passes if its ending fits.
 */
#include "programintake.h"

namespace ProgramIntake {

QString refusal(const QString &path)
{
    return hasWindowsProgramEnding(path) ? QString() : acceptedFilesMessage();
}

QString acceptedFilesMessage()
{
    return QStringLiteral("Es können nur folgende Dateien hinzugefügt werden, die mit den Dateiendungen .exe, "
                          ".lnk, .msc, .cpl oder .bat enden.");
}

QString fileDialogFilter()
{
    return QStringLiteral("Ausführbare Dateien (*.exe *.lnk *.msc *.cpl *.bat)");
}

QString defaultName(const QString &path)
{
    return fileDefaultName(path);
}

} // namespace ProgramIntake
