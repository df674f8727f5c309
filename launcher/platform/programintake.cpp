/*
 * Judges and names programs from the text of a path or name, without opening a file. entryName()
 * tries the given name first and falls back to the path.
 */
#include "programintake.h"

#include <QFileInfo>
#include <QStringList>

namespace ProgramIntake {

bool hasWindowsProgramEnding(const QString &path)
{
    static const QStringList endings{QStringLiteral(".exe"), QStringLiteral(".lnk"), QStringLiteral(".bat"),
                                     QStringLiteral(".cpl"), QStringLiteral(".msc")};
    const QString lower = path.toLower();
    for (const QString &ending : endings) {
        if (lower.endsWith(ending))
            return true;
    }
    return false;
}

QString fileDefaultName(const QString &path)
{
    // For "/opt/tool-1.2.exe" this is "tool-1", so the name becomes "Tool-1".
    QString name = QFileInfo(path).baseName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString storableName(QString name)
{
    for (QChar &c : name) {
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // Runs after the replacement so that the new blanks merge with their neighbours: "a | b" ends
    // as "A b".
    name = name.simplified();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString entryName(const QString &givenName, const QString &path)
{
    const QString name = storableName(givenName);
    return name.isEmpty() ? fileDefaultName(path) : name;
}

} // namespace ProgramIntake
