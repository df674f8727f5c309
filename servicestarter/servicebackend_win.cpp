#include "servicebackend.h"

#include "winservicebackend.h"

#include <string>

bool startServiceByName(const QString &name)
{
    const std::wstring wide = name.toStdWString();
    return startWindowsService(wide.c_str());
}
