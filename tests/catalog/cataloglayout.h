#ifndef CATALOGLAYOUT_H
#define CATALOGLAYOUT_H

#include "programcatalog.h"

#include <QStringList>

// The catalog as one line, groups and names in their order:
// "Group: Name, Name | Group: Name".
inline QString catalogLayout(const QList<ProgramCatalog::Group> &groups)
{
    QStringList parts;
    for (const ProgramCatalog::Group &group : groups) {
        QStringList names;
        for (const ProgramCatalog::Program &program : group.programs)
            names << program.name;
        parts << group.name + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

#endif
