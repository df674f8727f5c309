#include "instancechannel.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <sddl.h>

// The pipe decides who runs: the first instance of a pipe name can be made
// only once (FILE_FLAG_FIRST_PIPE_INSTANCE), and it goes with its process, so
// a crashed launcher leaves nothing to take over. A thread of its own waits
// for the later starts, one after the other, and hands each request to the
// GUI thread.
//
// Pipe names are one namespace for every user and session of the machine,
// so the name alone proves nothing: the pipe is made with a security that
// lets only this user open it, and each end checks that the process at the
// other end runs as this user in this session. A pipe of this name that is
// someone else's is no launcher: the start runs without a channel.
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
constexpr int AnswerPollMs = 20;

struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, as a SID string; empty when it cannot be asked.
std::wstring userOf(HANDLE process)
{
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken))
        return {};
    const Handle token(rawToken);
    DWORD size = 0;
    GetTokenInformation(rawToken, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size == 0 || !GetTokenInformation(rawToken, TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t *text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

const std::wstring &ownUser()
{
    static const std::wstring sid = userOf(GetCurrentProcess());
    return sid;
}

DWORD ownSession()
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

// Whether process `pid` runs as this user in this session.
bool isOwnProcess(ULONG pid)
{
    DWORD session = 0;
    if (!ProcessIdToSessionId(pid, &session) || session != ownSession())
        return false;
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    return process && !ownUser().empty() && userOf(process.get()) == ownUser();
}

enum class Handed { NoListener, Answered, Silent, Stranger };

// Hands the request over and lets the running launcher take the foreground:
// Windows gives it only to the program the user started last, which is this one.
Handed handOver(const std::wstring &pipe, const QByteArray &request, int answerMs)
{
    if (!WaitNamedPipeW(pipe.c_str(), WaitMs))
        return GetLastError() == ERROR_FILE_NOT_FOUND ? Handed::NoListener : Handed::Silent;
    const HANDLE opened = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return Handed::NoListener;
        // Busy: taken by another start in between. Denied: not this user's pipe.
        return error == ERROR_PIPE_BUSY ? Handed::Silent : Handed::Stranger;
    }
    const Handle client(opened);
    ULONG serverPid = 0;
    if (!GetNamedPipeServerProcessId(client.get(), &serverPid) || !isOwnProcess(serverPid))
        return Handed::Stranger;
    const QByteArray line = request + '\n';
    DWORD done = 0;
    if (!WriteFile(client.get(), line.constData(), DWORD(line.size()), &done, nullptr))
        return Handed::Silent;
    // A launcher that hangs would keep a plain read waiting for ever.
    QElapsedTimer waiting;
    waiting.start();
    DWORD available = 0;
    while (PeekNamedPipe(client.get(), nullptr, 0, nullptr, &available, nullptr) && available == 0) {
        if (waiting.hasExpired(answerMs))
            return Handed::Silent;
        QThread::msleep(AnswerPollMs);
    }
    char answer[32] = {};
    if (available == 0 || !ReadFile(client.get(), answer, sizeof answer - 1, &done, nullptr))
        return Handed::Silent;
    const DWORD pid = DWORD(QByteArray(answer, int(done)).trimmed().toULong());
    if (pid != 0)
        AllowSetForegroundWindow(pid);
    return Handed::Answered;
}

// Only this user may open the pipe (and nobody may change that).
struct OwnSecurity
{
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    OwnSecurity()
    {
        const std::wstring sddl = L"D:P(A;;GA;;;" + ownUser() + L")";
        if (ownUser().empty()
            || !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                     &attributes.lpSecurityDescriptor, nullptr))
            attributes.lpSecurityDescriptor = nullptr;
    }
    ~OwnSecurity() { LocalFree(attributes.lpSecurityDescriptor); }
    OwnSecurity(const OwnSecurity &) = delete;
    OwnSecurity &operator=(const OwnSecurity &) = delete;
};
} // namespace

QString InstanceChannel::userKey()
{
    // The SID, not the name: a name can be given to another account.
    return QString::fromStdWString(ownUser()) + QStringLiteral("-s") + QString::number(ownSession());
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
    OwnSecurity security;
    if (!security.attributes.lpSecurityDescriptor)
        return Claim::Failed;
    d->server = CreateNamedPipeW(d->pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                 MaxRequest, MaxRequest, 0, &security.attributes);
    if (d->server == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_PIPE_BUSY)
            return Claim::Failed;
        switch (handOver(d->pipe, request, AnswerMs)) {
        case Handed::Answered:
            return Claim::AnotherRuns;
        case Handed::Silent:
            return Claim::NoAnswer;
        case Handed::NoListener: // went in between; this start runs alone rather than wait again
        case Handed::Stranger:
            return Claim::Failed;
        }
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
            ULONG clientPid = 0;
            char buffer[MaxRequest + 1] = {};
            DWORD got = 0;
            if (connected && GetNamedPipeClientProcessId(d->server, &clientPid) && isOwnProcess(clientPid)
                && ReadFile(d->server, buffer, MaxRequest, &got, nullptr)) {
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
