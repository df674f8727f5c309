/*
 * Keeps a service's name and hands it unchanged to startServiceByName() on start().
 */
#include "qtservicecontroller.h"

#include "servicebackend.h"

QtServiceController::QtServiceController(const QString &name)
    : m_name(name)
{
}

ServiceOutcome QtServiceController::start()
{
    return startServiceByName(m_name);
}
