#include "handoff.h"

namespace Handoff {

QString handoffPath(const QString &directory)
{
    return directory + QStringLiteral("/Virivuz.txt");
}

bool appendNames(const QString &, const QStringList &)
{
    return false;
}

QStringList takeNames(const QString &)
{
    return {};
}

} // namespace Handoff
