#ifndef QTSERVICECONTROLLER_H
#define QTSERVICECONTROLLER_H

#include "serviceoutcome.h"

#include <QString>

// Controls one service of the local computer by its registered name.
class QtServiceController
{
public:
    explicit QtServiceController(const QString &name);

    // Asks the platform's service manager to start the service, without start
    // arguments and without waiting for it to run. Says whether the request
    // was accepted, and if not, why.
    ServiceOutcome start();

private:
    QString m_name;
};

#endif
