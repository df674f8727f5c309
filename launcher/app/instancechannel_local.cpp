#include "instancechannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

struct InstanceChannel::Private
{
    QString name;
    QString path; // the socket's full path; empty when no private folder could be had
    QLocalServer *server = nullptr;
};

namespace {
constexpr int ConnectMs = 1000;

// A folder only this user can make names in: owned by the user, not a link,
// and no rights for anyone else.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Where the channels live. $XDG_RUNTIME_DIR is the user's own by the
// desktop's rules; without one (a session without logind, su), a folder
// named after the user in the temporary folder, made private if it is the
// user's own. A folder of that name that another user made first is never
// used: the start then runs without a channel.
std::optional<QString> channelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QString own = QDir::temp().filePath(QStringLiteral("zerivurad-%1").arg(::getuid()));
    const QByteArray ownPath = QFile::encodeName(own);
    ::mkdir(ownPath.constData(), 0700);
    struct stat info {};
    if (::lstat(ownPath.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return std::nullopt;
    // The user's own folder with rights for others (made under another umask
    // by hand): the user may take them away.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(ownPath.constData(), 0700) != 0)
        return std::nullopt;
    return isPrivateFolder(ownPath) ? std::optional<QString>(own) : std::nullopt;
}

// Whether the process at the other end of `socket` runs as this user.
bool isOwnPeer(qintptr descriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

enum class Handed { NoListener, Answered, Silent };

// Hands the request to the launcher listening at `path`.
Handed handOver(const QString &path, const QByteArray &request, int answerMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(ConnectMs))
        return Handed::NoListener;
    // Only the user's own launcher is believed; in a private folder anything
    // else is a leftover that is replaced.
    if (!isOwnPeer(socket.socketDescriptor()))
        return Handed::NoListener;
    socket.write(request + '\n');
    socket.waitForBytesWritten(answerMs);
    // Its answer says it took the request. A launcher that listens but does
    // not answer hangs; a second one would only join it in the same files.
    if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(answerMs))
        return Handed::Answered;
    return Handed::Silent;
}
} // namespace

QString InstanceChannel::userKey()
{
    return QString::number(::getuid());
}

InstanceChannel::InstanceChannel(const QString &name, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->name = name;
    if (const std::optional<QString> folder = channelFolder())
        d->path = QDir(*folder).filePath(name);
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Claim InstanceChannel::claim(const QByteArray &request)
{
    if (d->path.isEmpty())
        return Claim::Failed;
    // Two starts at once must not both find no launcher and both listen.
    QLockFile starting(d->path + QStringLiteral(".lock"));
    starting.tryLock(ConnectMs + AnswerMs);
    switch (handOver(d->path, request, AnswerMs)) {
    case Handed::Answered:
        return Claim::AnotherRuns;
    case Handed::Silent:
        return Claim::NoAnswer;
    case Handed::NoListener:
        break;
    }

    d->server = new QLocalServer(this);
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server->listen(d->path)) {
        // Nobody answered on it, so a crashed launcher left it behind.
        QLocalServer::removeServer(d->path);
        if (!d->server->listen(d->path))
            return Claim::Failed;
    }
    connect(d->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = d->server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!isOwnPeer(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine() && socket->bytesAvailable() < MaxRequest)
                    return;
                const QByteArray line = socket->readLine(MaxRequest + 1).trimmed();
                socket->write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
                socket->disconnectFromServer();
                emit requested(line);
            });
        }
    });
    return Claim::Claimed;
}
