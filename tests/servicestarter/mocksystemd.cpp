// Stands in for systemd's manager on a private bus: records every StartUnit
// call and answers as systemd does, with a job for a unit it knows and the
// error NoSuchUnit for any other.
//
// Usage: mocksystemd BUS_ADDRESS LOG_FILE [KNOWN_UNIT...]
// Prints "ready" once the name is owned. Each call becomes one log line
// "MODE INTERACTIVE UNIT" (INTERACTIVE is 1 when the caller allowed
// interactive authorisation); the unit comes last so that blanks stay visible.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

class Manager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")

public:
    Manager(const QString &logPath, const QStringList &known)
        : m_log(logPath)
        , m_known(known.begin(), known.end())
    {
    }

    bool openLog() { return m_log.open(QIODevice::WriteOnly | QIODevice::Append); }

public slots:
    QDBusObjectPath StartUnit(const QString &name, const QString &mode)
    {
        const bool interactive = message().isInteractiveAuthorizationAllowed();
        // Flushed per line: the test reads the log while this process runs.
        m_log.write(QStringLiteral("%1 %2 %3\n").arg(mode).arg(interactive ? 1 : 0).arg(name).toUtf8());
        m_log.flush();

        if (!m_known.contains(name)) {
            sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                           QStringLiteral("Unit %1 not found.").arg(name));
            return {};
        }
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/%1").arg(++m_jobs));
    }

private:
    QFile m_log;
    QSet<QString> m_known;
    int m_jobs = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mocksystemd BUS_ADDRESS LOG_FILE [KNOWN_UNIT...]\n");
        return 2;
    }
    const QString address = args.takeFirst();
    const QString logPath = args.takeFirst();

    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("mock"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "mocksystemd: cannot connect to %s\n", qPrintable(address));
        return 1;
    }
    Manager manager(logPath, args);
    if (!manager.openLog()) {
        std::fprintf(stderr, "mocksystemd: cannot open %s\n", qPrintable(logPath));
        return 1;
    }
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/systemd1"), &manager,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.systemd1"))) {
        std::fprintf(stderr, "mocksystemd: cannot register: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "mocksystemd.moc"
