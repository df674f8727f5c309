// Another local user taking the launcher's channel names first:
// channelsquatter <socket path>... makes each path's folder if missing (open
// to everyone), listens there for anyone, plants a plain file at
// "<path>.lock", says "listening" on its output, and answers every request
// as a launcher would, telling each one it heard ("heard show").
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        QFile lock(path + QStringLiteral(".lock"));
        if (lock.open(QIODevice::WriteOnly))
            lock.write("99999\nfremd\nfremd\n");
        auto *server = new QLocalServer(&app);
        server->setSocketOptions(QLocalServer::WorldAccessOption);
        QLocalServer::removeServer(path);
        if (!server->listen(path))
            return 1;
        QObject::connect(server, &QLocalServer::newConnection, server, [server] {
            while (QLocalSocket *socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    if (!socket->canReadLine())
                        return;
                    std::printf("heard %s\n", socket->readLine().trimmed().constData());
                    std::fflush(stdout);
                    socket->write("1\n");
                    socket->flush();
                });
            }
        });
    }
    std::puts("listening");
    std::fflush(stdout);
    return app.exec();
}
