#include "servicebackend.h"

#include "winservicebackend.h"

#include <string>

bool startServiceByName(const QString &name)
{
    // The service manager reads the name only up to its first NUL: a line
    // holding one would start the service named by its beginning instead.
    if (name.contains(QChar(0)))
        return false;
    const std::wstring wide = name.toStdWString();
    return startWindowsService(wide.c_str());
}
