#include "winservicebackend.h"

bool startWindowsService(const wchar_t *)
{
    return false;
}
