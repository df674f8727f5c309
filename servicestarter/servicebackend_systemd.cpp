#include "servicebackend.h"

bool startServiceByName(const QString &)
{
    return false;
}
