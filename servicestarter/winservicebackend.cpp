#include "winservicebackend.h"

#include <windows.h>

namespace {

// Closes a service-manager handle on every way out, but keeps the error of
// the call that failed: closing a handle may overwrite the thread's last
// error, and callers (and our tests) read it to tell the refusals apart.
class ServiceHandle
{
public:
    explicit ServiceHandle(SC_HANDLE handle) : m_handle(handle) {}
    ~ServiceHandle()
    {
        if (m_handle) {
            const DWORD error = GetLastError();
            CloseServiceHandle(m_handle);
            SetLastError(error);
        }
    }
    ServiceHandle(const ServiceHandle &) = delete;
    ServiceHandle &operator=(const ServiceHandle &) = delete;

    SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

} // namespace

bool startWindowsService(const wchar_t *name)
{
    // An empty name can never be a registered service; refuse it without
    // bothering the service control manager.
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }

    // Only the rights this needs: connecting, then starting this one service.
    // Asking for more would fail for users that may start the service anyway.
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return false;

    const ServiceHandle service(OpenServiceW(manager.get(), name, SERVICE_START));
    if (!service)
        return false;

    // No start arguments. The manager answers once the service's process has
    // taken the request, not when the service reports that it is running.
    if (!StartServiceW(service.get(), 0, nullptr))
        return false;

    SetLastError(ERROR_SUCCESS);
    return true;
}
