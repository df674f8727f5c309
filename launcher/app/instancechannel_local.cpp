#include "instancechannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

struct InstanceChannel::Private
{
    QString name;
    QLocalServer *server = nullptr;
};

namespace {
constexpr int ConnectMs = 1000;
constexpr int AnswerMs = 2000;

// Hands the request to the launcher listening on `name`; false when none does.
bool handOver(const QString &name, const QByteArray &request)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectMs))
        return false;
    socket.write(request + '\n');
    socket.waitForBytesWritten(AnswerMs);
    // Its answer says it took the request; a launcher that hangs still
    // listens, and a second one would only join it in the same files.
    socket.waitForReadyRead(AnswerMs);
    return true;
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
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Claim InstanceChannel::claim(const QByteArray &request)
{
    // Two starts at once must not both find no launcher and both listen.
    QLockFile starting(QDir::temp().filePath(d->name + QStringLiteral(".lock")));
    starting.tryLock(ConnectMs + AnswerMs);
    if (handOver(d->name, request))
        return Claim::AnotherRuns;

    d->server = new QLocalServer(this);
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server->listen(d->name)) {
        // Nobody answered on it, so a crashed launcher left it behind.
        QLocalServer::removeServer(d->name);
        if (!d->server->listen(d->name))
            return Claim::Failed;
    }
    connect(d->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = d->server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
