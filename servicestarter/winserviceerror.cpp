/*
 * Sorts the calling thread's last Win32 error into a ServiceOutcome kind, adding the system's
 * error text only for an unreachable manager and for errors not listed.
 */
#include "winserviceerror.h"

#include <windows.h>

ServiceOutcome lastWindowsServiceOutcome()
{
    using Kind = ServiceOutcome::Kind;
    // Read first, since any later system call on this thread may overwrite it.
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_SUCCESS:
    // StartServiceW() fails for a running service, so this success arrives through a false return.
    case ERROR_SERVICE_ALREADY_RUNNING:
        // What was asked for is so already.
        return {Kind::Started, QString()};
    case ERROR_SERVICE_DOES_NOT_EXIST:
        return {Kind::NoSuchService, QString()};
    case ERROR_INVALID_NAME:
        return {Kind::InvalidName, QString()};
    case ERROR_ACCESS_DENIED:
        return {Kind::AccessDenied, QString()};
    case ERROR_SERVICE_DISABLED:
        return {Kind::Disabled, QString()};
    case ERROR_SERVICE_REQUEST_TIMEOUT:
        return {Kind::NoAnswer, QString()};
    case RPC_S_SERVER_UNAVAILABLE:
    case ERROR_DATABASE_DOES_NOT_EXIST:
    case ERROR_SHUTDOWN_IN_PROGRESS:
        return {Kind::ManagerUnreachable, qt_error_string(int(error))};
    default:
        return {Kind::Failed, qt_error_string(int(error))};
    }
}
