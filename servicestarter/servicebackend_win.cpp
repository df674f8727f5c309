#include "servicebackend.h"

#include "winservicebackend.h"
#include "winserviceerror.h"

#include <string>

ServiceOutcome startServiceByName(const QString &name)
{
    // The service manager reads the name only up to its first NUL: a line
    // holding one would start the service named by its beginning instead.
    if (name.contains(QChar(0)))
        return {ServiceOutcome::Kind::InvalidName, QString()};
    const std::wstring wide = name.toStdWString();
    if (startWindowsService(wide.c_str()))
        return {ServiceOutcome::Kind::Started, QString()};
    return lastWindowsServiceOutcome();
}
