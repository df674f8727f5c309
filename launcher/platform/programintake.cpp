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
    QString name = QFileInfo(path).baseName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

} // namespace ProgramIntake
