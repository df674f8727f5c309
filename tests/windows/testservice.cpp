// A minimal Windows service for the service starter's tests. Each time the
// service control manager starts it, it appends one line to "started.txt"
// beside its program file: the number of start arguments ServiceMain got and
// the name the manager started it under. It then runs until it is told to stop.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopEvent = nullptr;

void report(DWORD state)
{
    SERVICE_STATUS status = {};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    status.dwWin32ExitCode = NO_ERROR;
    status.dwWaitHint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : 3000;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI control(DWORD code, DWORD, void *, void *)
{
    if (code == SERVICE_CONTROL_STOP || code == SERVICE_CONTROL_SHUTDOWN) {
        report(SERVICE_STOP_PENDING);
        SetEvent(stopEvent);
        return NO_ERROR;
    }
    return code == SERVICE_CONTROL_INTERROGATE ? NO_ERROR : ERROR_CALL_NOT_IMPLEMENTED;
}

std::wstring markerPath()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"started.txt";
}

void writeMarker(DWORD argc, wchar_t **argv)
{
    FILE *file = _wfopen(markerPath().c_str(), L"a");
    if (!file)
        return;
    std::fwprintf(file, L"argc=%lu name=%ls\n", static_cast<unsigned long>(argc),
                  argc > 0 ? argv[0] : L"");
    std::fclose(file);
}

void WINAPI serviceMain(DWORD argc, wchar_t **argv)
{
    statusHandle = RegisterServiceCtrlHandlerExW(argc > 0 ? argv[0] : L"", control, nullptr);
    if (!statusHandle)
        return;
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    report(SERVICE_START_PENDING);
    // The marker is written before the service says it runs, so whoever sees
    // the service running also finds the marker.
    writeMarker(argc, argv);
    report(SERVICE_RUNNING);
    WaitForSingleObject(stopEvent, INFINITE);
    CloseHandle(stopEvent);
    report(SERVICE_STOPPED);
}

} // namespace

int wmain()
{
    // Own process: the name in the table is not looked at.
    wchar_t name[] = L"";
    SERVICE_TABLE_ENTRYW table[] = {{name, serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
