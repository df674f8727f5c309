#include "noticetexts.h"

namespace NoticeTexts {

namespace {
QString quoted(const QString &name)
{
    return QStringLiteral("„%1“").arg(name);
}
} // namespace

QString quotedNames(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names.mid(0, ShownNames))
        shown << quoted(name);
    if (names.size() > ShownNames)
        shown << QStringLiteral("…");
    return shown.join(QStringLiteral(", "));
}

QString prunedEntries(const QStringList &names)
{
    // One entry is "dessen", several are "deren".
    if (names.size() == 1)
        return QStringLiteral("1 Eintrag entfernt, dessen Programm fehlt: %1").arg(quotedNames(names));
    return QStringLiteral("%1 Einträge entfernt, deren Programm fehlt: %2").arg(names.size()).arg(quotedNames(names));
}

QString serviceReason(const ServiceOutcome &outcome)
{
    using Kind = ServiceOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Started:
        return QString();
    case Kind::NoSuchService:
        return QStringLiteral("Einen solchen Dienst gibt es nicht.");
    case Kind::InvalidName:
        return QStringLiteral("Der Name ist kein gültiger Dienstname.");
    case Kind::AccessDenied:
        return QStringLiteral("Dazu fehlen die Rechte.");
    case Kind::Disabled:
        return QStringLiteral("Der Dienst ist abgeschaltet.");
    case Kind::ManagerUnreachable:
        return QStringLiteral("Die Dienstverwaltung ist nicht erreichbar.");
    case Kind::NoAnswer:
        return QStringLiteral("Die Dienstverwaltung hat nicht rechtzeitig geantwortet.");
    case Kind::Failed:
        break;
    }
    const QString detail = outcome.detail.simplified();
    if (detail.isEmpty())
        return QStringLiteral("Der Grund ist nicht bekannt.");
    return QStringLiteral("Die Dienstverwaltung meldet: %1").arg(detail);
}

QString servicesNotStarted(const QList<Handoff::ServiceResult> &failures)
{
    if (failures.isEmpty())
        return QString();
    if (failures.size() == 1) {
        return QStringLiteral("Der Dienst %1 konnte nicht gestartet werden: %2")
            .arg(quoted(failures.first().name), serviceReason(failures.first().outcome));
    }
    QStringList names;
    QStringList reasons;
    for (const Handoff::ServiceResult &failure : failures) {
        names << failure.name;
        const QString reason = serviceReason(failure.outcome);
        if (!reasons.contains(reason))
            reasons << reason;
    }
    const QString head = QStringLiteral("Die Dienste %1 konnten nicht gestartet werden").arg(quotedNames(names));
    // One reason for all is said once; else each name with its own.
    if (reasons.size() == 1)
        return QStringLiteral("%1: %2").arg(head, reasons.first());
    QStringList each;
    for (const Handoff::ServiceResult &failure : failures.mid(0, ShownNames))
        each << QStringLiteral("%1: %2").arg(quoted(failure.name), serviceReason(failure.outcome));
    return QStringLiteral("%1. %2").arg(head, each.join(QLatin1Char(' ')));
}

} // namespace NoticeTexts
