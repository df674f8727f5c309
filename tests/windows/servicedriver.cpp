// Calls the service starter's Windows backend once, the way Virivuz does, and
// reports what the service control manager answered:
//   servicedriver NAME     start the service registered under NAME
//   servicedriver --null   pass a null name
// Prints "accepted" or "refused <GetLastError()>"; exit code 0 when accepted,
// 1 when refused, 2 on a wrong command line.
#include "winservicebackend.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fputs("usage: servicedriver NAME | --null\n", stderr);
        return 2;
    }
    const wchar_t *name = std::wcscmp(argv[1], L"--null") == 0 ? nullptr : argv[1];

    // Any error left over from start-up must not pass for the backend's.
    SetLastError(ERROR_SUCCESS);
    const bool accepted = startWindowsService(name);
    const DWORD error = GetLastError();

    if (accepted)
        std::printf("accepted\n");
    else
        std::printf("refused %lu\n", static_cast<unsigned long>(error));
    std::fflush(stdout);
    return accepted ? 0 : 1;
}
