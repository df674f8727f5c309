#include "instancechannel.h"

#include <atomic>
#include <string>
#include <thread>

#include <windows.h>

// The pipe decides who runs: the first instance of a pipe name can be made
// only once (FILE_FLAG_FIRST_PIPE_INSTANCE), and it goes with its process, so
// a crashed launcher leaves nothing to take over. A thread of its own waits
// for the later starts, one after the other, and hands each request to the
// GUI thread.
struct InstanceChannel::Private
{
    std::wstring pipe;
    HANDLE server = INVALID_HANDLE_VALUE;
    HANDLE serverThread = nullptr; // for cancelling a read that never ends
    std::thread thread;
    std::atomic<bool> stopping{false};
};

namespace {
constexpr DWORD WaitMs = 2000;

HANDLE openClient(const std::wstring &pipe)
{
    if (!WaitNamedPipeW(pipe.c_str(), WaitMs))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Hands the request over and lets the running launcher take the foreground:
// Windows gives it only to the program the user started last, which is this one.
void handOver(const std::wstring &pipe, const QByteArray &request)
{
    const HANDLE client = openClient(pipe);
    if (client == INVALID_HANDLE_VALUE)
        return;
    const QByteArray line = request + '\n';
    DWORD done = 0;
    char answer[32] = {};
    if (WriteFile(client, line.constData(), DWORD(line.size()), &done, nullptr)
        && ReadFile(client, answer, sizeof answer - 1, &done, nullptr)) {
        const DWORD pid = DWORD(QByteArray(answer, int(done)).trimmed().toULong());
        if (pid != 0)
            AllowSetForegroundWindow(pid);
    }
    CloseHandle(client);
}
} // namespace

QString InstanceChannel::userKey()
{
    wchar_t name[256 + 1] = {};
    DWORD size = 256 + 1;
    if (!GetUserNameW(name, &size))
        return QStringLiteral("user");
    return QString::fromWCharArray(name).toLower();
}

InstanceChannel::InstanceChannel(const QString &name, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->pipe = (QStringLiteral("\\\\.\\pipe\\") + name).toStdWString();
}

InstanceChannel::~InstanceChannel()
{
    if (!d->thread.joinable())
        return;
    d->stopping = true;
    // Out of a read a client never finishes, and out of the wait for the next client.
    CancelSynchronousIo(d->serverThread);
    const HANDLE wake = CreateFileW(d->pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    if (wake != INVALID_HANDLE_VALUE)
        CloseHandle(wake);
    d->thread.join();
    CloseHandle(d->serverThread);
    CloseHandle(d->server);
}

InstanceChannel::Claim InstanceChannel::claim(const QByteArray &request)
{
    d->server = CreateNamedPipeW(d->pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                 MaxRequest, MaxRequest, 0, nullptr);
    if (d->server == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_PIPE_BUSY)
            return Claim::Failed;
        handOver(d->pipe, request);
        return Claim::AnotherRuns;
    }
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    d->thread = std::thread([this, ready] {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &d->serverThread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        SetEvent(ready);
        while (!d->stopping) {
            const bool connected = ConnectNamedPipe(d->server, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
            if (d->stopping)
                break;
            char buffer[MaxRequest + 1] = {};
            DWORD got = 0;
            if (connected && ReadFile(d->server, buffer, MaxRequest, &got, nullptr)) {
                const QByteArray answer = QByteArray::number(quint64(GetCurrentProcessId())) + '\n';
                DWORD done = 0;
                WriteFile(d->server, answer.constData(), DWORD(answer.size()), &done, nullptr);
                FlushFileBuffers(d->server);
                const QByteArray line = QByteArray(buffer, int(got)).split('\n').value(0).trimmed();
                // The destructor joins this thread, so the channel is still
                // there; a request queued when it went is dropped with it.
                QMetaObject::invokeMethod(this, [this, line] { emit requested(line); }, Qt::QueuedConnection);
            }
            DisconnectNamedPipe(d->server);
        }
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    return Claim::Claimed;
}
