/*
 * Decides whether a tab's name can also be a file name, applying the Windows rules on every
 * system. The characters are checked first, in one pass that also notices names of only dots and
 * blanks; whole-name comparisons with reserved names come last.
 */
#include "tabnames.h"

#include <QStringList>

namespace TabNames {

namespace {
const QString ForbiddenCharacters = QStringLiteral("/\\:*?\"<>|");

// The device names Windows reserves, as the part before the first dot and
// without trailing blanks ("CON.txt" and "nul " name devices too).
bool isDeviceName(const QString &name)
{
    // Built once, on the first call: 6 fixed names plus com and lpt with each of 13 digits, the
    // superscripts included, make 32.
    static const QStringList reserved = [] {
        QStringList names{QStringLiteral("con"), QStringLiteral("prn"), QStringLiteral("aux"),
                          QStringLiteral("nul"), QStringLiteral("conin$"), QStringLiteral("conout$")};
        for (const QString &digit : QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                                QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                                QStringLiteral("9"), QStringLiteral("\u00b9"),
                                                QStringLiteral("\u00b2"), QStringLiteral("\u00b3")})
            names << QStringLiteral("com") + digit << QStringLiteral("lpt") + digit;
        return names;
    }();
    // "nul .txt" is cut to "nul " and then to "nul", which is reserved; "console" stays whole and
    // passes.
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (!base.isEmpty() && base.back().isSpace())
        base.chop(1);
    return reserved.contains(base, Qt::CaseInsensitive);
}
} // namespace

bool isUsableAsFileName(const QString &name)
{
    // Starts true so that an empty name, which skips the loop, is refused below.
    bool onlyDotsAndBlanks = true;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || ForbiddenCharacters.contains(c))
            return false;
        if (c != QLatin1Char('.') && !c.isSpace())
            onlyDotsAndBlanks = false;
    }
    if (onlyDotsAndBlanks)
        return false;
    // "main" would make main.ini itself the tab's file.
    return name.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 && !isDeviceName(name);
}

} // namespace TabNames
