#include "tabnames.h"

#include <QStringList>

namespace TabNames {

namespace {
const QString ForbiddenCharacters = QStringLiteral("/\\:*?\"<>|");

bool isReservedName(const QString &name)
{
    static const QStringList reserved = [] {
        QStringList names{QStringLiteral("main"), QStringLiteral("con"), QStringLiteral("prn"),
                          QStringLiteral("aux"), QStringLiteral("nul")};
        for (int i = 1; i <= 9; ++i)
            names << QStringLiteral("com%1").arg(i) << QStringLiteral("lpt%1").arg(i);
        return names;
    }();
    return reserved.contains(name, Qt::CaseInsensitive);
}
} // namespace

bool isUsableAsFileName(const QString &name)
{
    bool onlyDotsAndBlanks = true;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || ForbiddenCharacters.contains(c))
            return false;
        if (c != QLatin1Char('.') && !c.isSpace())
            onlyDotsAndBlanks = false;
    }
    if (onlyDotsAndBlanks)
        return false;
    return !isReservedName(name);
}

} // namespace TabNames
