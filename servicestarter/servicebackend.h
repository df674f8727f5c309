#ifndef SERVICEBACKEND_H
#define SERVICEBACKEND_H

#include <QString>

// The one place where the platform's service start is chosen: Windows asks
// its service control manager, Linux asks systemd on the system bus.
// Returns true when the manager accepted the start request.
bool startServiceByName(const QString &name);

#endif
