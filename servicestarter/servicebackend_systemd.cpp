#include "servicebackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

namespace {

// A polkit prompt may be waiting for an administrator to type a password, so
// the reply may take a while; the bound only keeps a hung bus from keeping the
// starter alive forever.
constexpr int StartUnitTimeoutMs = 120 * 1000;

// A name that already names a unit of another kind is passed on as it is.
QString unitName(const QString &name)
{
    static const QStringList suffixes = {
        QStringLiteral(".service"), QStringLiteral(".socket"), QStringLiteral(".target"),
        QStringLiteral(".timer"),   QStringLiteral(".mount"),  QStringLiteral(".path"),
        QStringLiteral(".slice"),   QStringLiteral(".scope"),  QStringLiteral(".device"),
        QStringLiteral(".swap"),    QStringLiteral(".automount"),
    };
    for (const QString &suffix : suffixes) {
        if (name.endsWith(suffix))
            return name;
    }
    return name + QStringLiteral(".service");
}

} // namespace

bool startServiceByName(const QString &name)
{
    // The bus carries the name only up to its first NUL: a line holding one
    // would start the unit its beginning names.
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;

    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("StartUnit"));
    call << unitName(name) << QStringLiteral("replace");
    // Lets polkit ask an administrator, as elevation does on Windows.
    call.setInteractiveAuthorizationAllowed(true);

    // systemd answers as soon as the job is queued; the service's own start-up
    // is not waited for.
    const QDBusMessage reply = bus.call(call, QDBus::Block, StartUnitTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return false;
    const QVariant job = reply.arguments().constFirst();
    return job.userType() == qMetaTypeId<QDBusObjectPath>()
        && !job.value<QDBusObjectPath>().path().isEmpty();
}
