#include "entrylaunch.h"

#include "entrypaths.h"
#include "handoff.h"
#include "inistore.h"
#include "launchtable.h"
#include "servicestartwatch.h"
#include "volumeprober.h"
#include "warning.h"

#include <QDateTime>
#include <QStringList>

namespace {
// Hands the names to the service starter and starts it. A hand-off whose
// starter did not start is taken back, or it would be requested whenever a
// starter next runs. What the starter says of each service is waited for
// without holding up the window.
bool startServices(QWidget *parent, const QStringList &names, const EntryLaunch::Tell &tell)
{
    const QString listed = names.join(QStringLiteral(", "));
    const QString directory = IniStore::workingDirectory();
    const QString starter = LaunchTable::serviceStarterPath(directory);
    if (starter.isEmpty()) {
        showWarning(parent, QStringLiteral("Der Dienststarter %1 liegt weder neben Zerivurad noch im "
                                           "Arbeitsordner. Die Dienste %2 und das Programm werden nicht gestartet.")
                                .arg(LaunchTable::serviceStarterName(), listed));
        return false;
    }
    const qint64 handedOff = QDateTime::currentMSecsSinceEpoch();
    if (!Handoff::appendNames(directory, names)) {
        showWarning(parent, QStringLiteral("Die Dienste konnten nicht an den Dienststarter übergeben werden: %1. "
                                           "Weder der Dienststarter noch das Programm werden gestartet.")
                                .arg(listed));
        return false;
    }
    if (!LaunchTable::start(LaunchTable::Role::ServiceStarter, starter, directory)) {
        Handoff::takeBack(directory, names);
        showWarning(parent, QStringLiteral("Die Dienste konnten nicht gestartet werden: %1. Das Programm wird "
                                           "nicht gestartet.")
                                .arg(listed));
        return false;
    }
    auto *watch = new ServiceStartWatch(directory, names, handedOff, parent);
    QObject::connect(watch, &ServiceStartWatch::failed, parent, tell);
    return true;
}
} // namespace

namespace EntryLaunch {

bool start(QWidget *parent, const QString &tabFile, const IniStore::ShownEntry &shown, StartScope scope,
           const Tell &tellServices)
{
    const IniStore::Entry &entry = shown.entry;
    if (scope == StartScope::ProgramOnly) {
        return LaunchTable::start(LaunchTable::Role::Program, EntryPaths::program(entry.path),
                                  IniStore::workingDirectory());
    }

    // Names are passed exactly as stored: the service starter decides what an
    // empty or odd name means, not the launcher.
    const QStringList services = IniStore::splitList(entry.services);
    if (!services.isEmpty() && !startServices(parent, services, tellServices))
        return false;

    // A companion is dropped only when it is really gone, by the rule of the
    // start-up pruning: one on a stick left at home stays for next time.
    QStringList kept;
    const QStringList companions = IniStore::splitList(entry.companions);
    for (const QString &companion : companions) {
        const QString program = EntryPaths::program(companion);
        const ProgramReach reach = VolumeProber::lookUp(program);
        if (reach != ProgramReach::Gone)
            kept << companion;
        if (reach == ProgramReach::Present)
            LaunchTable::start(LaunchTable::Role::Companion, program, IniStore::workingDirectory());
    }
    // A file kept elsewhere is never written: its companions stay as they are.
    const IniStore::Entry updated{entry.name, entry.path, entry.services, IniStore::joinList(kept)};
    if (updated != entry && IniStore::isWritableTabFile(tabFile))
        IniStore::replaceEntry(tabFile, shown, updated);

    return LaunchTable::start(LaunchTable::Role::Program, EntryPaths::program(entry.path),
                              IniStore::workingDirectory());
}

} // namespace EntryLaunch
