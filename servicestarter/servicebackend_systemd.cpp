#include "servicebackend.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHash>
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

// What systemd's answer means, by the error's name; anything else keeps
// the bus's own words.
ServiceOutcome outcomeOf(const QString &errorName, const QString &message)
{
    using Kind = ServiceOutcome::Kind;
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"), Kind::NoSuchService},
        {QStringLiteral("org.freedesktop.systemd1.UnitMasked"), Kind::Disabled},
        {QStringLiteral("org.freedesktop.systemd1.OnlyByDependency"), Kind::Disabled},
        {QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), Kind::InvalidName},
        {QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), Kind::AccessDenied},
        {QStringLiteral("org.freedesktop.DBus.Error.AuthFailed"), Kind::AccessDenied},
        {QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"), Kind::AccessDenied},
        {QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.NoServer"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), Kind::ManagerUnreachable},
        {QStringLiteral("org.freedesktop.DBus.Error.NoReply"), Kind::NoAnswer},
        {QStringLiteral("org.freedesktop.DBus.Error.Timeout"), Kind::NoAnswer},
        {QStringLiteral("org.freedesktop.DBus.Error.TimedOut"), Kind::NoAnswer},
    };
    const QString detail = message.isEmpty() ? errorName : message;
    return {kinds.value(errorName, Kind::Failed), detail};
}

} // namespace

ServiceOutcome startServiceByName(const QString &name)
{
    // The bus carries the name only up to its first NUL: a line holding one
    // would start the unit its beginning names.
    if (name.isEmpty() || name.contains(QChar(0)))
        return {ServiceOutcome::Kind::InvalidName, QString()};

    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {ServiceOutcome::Kind::ManagerUnreachable, bus.lastError().message()};

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("StartUnit"));
    call << unitName(name) << QStringLiteral("replace");
    // Lets polkit ask an administrator, as elevation does on Windows.
    call.setInteractiveAuthorizationAllowed(true);

    // systemd answers as soon as the job is queued; the service's own start-up
    // is not waited for.
    const QDBusMessage reply = bus.call(call, QDBus::Block, StartUnitTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return outcomeOf(reply.errorName(), reply.errorMessage());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {ServiceOutcome::Kind::Failed, QString()};
    const QVariant job = reply.arguments().constFirst();
    if (job.userType() != qMetaTypeId<QDBusObjectPath>() || job.value<QDBusObjectPath>().path().isEmpty())
        return {ServiceOutcome::Kind::Failed, QString()};
    return {ServiceOutcome::Kind::Started, QString()};
}
