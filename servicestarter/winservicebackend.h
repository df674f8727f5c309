#ifndef WINSERVICEBACKEND_H
#define WINSERVICEBACKEND_H

// Plain Win32, no Qt: asks the local service control manager to start the
// service registered under `name` (no start arguments, no waiting). True only
// when the manager accepted the request; otherwise GetLastError() tells why
// (ERROR_INVALID_NAME for an empty or null name, which is refused without
// asking the manager).
bool startWindowsService(const wchar_t *name);

#endif
