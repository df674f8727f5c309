#ifndef SERVICEBACKEND_H
#define SERVICEBACKEND_H

#include "serviceoutcome.h"

#include <QString>

// The one place where the platform's service start is chosen: Windows asks
// its service control manager, Linux asks systemd on the system bus.
// Says whether the manager accepted the start request, and if not, why.
ServiceOutcome startServiceByName(const QString &name);

#endif
