#ifndef NOTICETEXTS_H
#define NOTICETEXTS_H

#include "handoff.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words of the notice line under the tabs that are made of several
// names: what the start removed, and which services did not start.
namespace NoticeTexts {

// How many names a line shows before it ends with "…".
inline constexpr int ShownNames = 3;

// "„Editor“, „Browser“", the first ShownNames of them, then ", …".
QString quotedNames(const QStringList &names);

// "1 Eintrag entfernt, dessen Programm fehlt: „Editor“", "2 Einträge entfernt, deren …" and so on.
QString prunedEntries(const QStringList &names);

// Why a service did not start, as a sentence.
QString serviceReason(const ServiceOutcome &outcome);

// "Der Dienst „cups“ konnte nicht gestartet werden: <reason>"; several in
// one line. `failures` are records of services that did not start.
QString servicesNotStarted(const QList<Handoff::ServiceResult> &failures);

} // namespace NoticeTexts

#endif
