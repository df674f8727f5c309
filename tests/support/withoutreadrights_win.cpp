/*
 * Reports the lock-out as unavailable from construction on and answers false to both file calls,
 * leaving modes and threads untouched.
 */
#include "withoutreadrights.h"

WithoutReadRights::WithoutReadRights()
    : m_unavailable(QStringLiteral("a file without read rights needs an access list that denies them, "
                                   "which Wine does not enforce"))
{
}

WithoutReadRights::~WithoutReadRights() = default;

bool WithoutReadRights::lockOut(const QString &)
{
    return false;
}

bool WithoutReadRights::openFolder(const QString &)
{
    return false;
}
