#include "mainwindow.h"

#include "handoff.h"
#include "inistore.h"
#include "launchtable.h"
#include "warning.h"

#include <QFile>
#include <QStringList>

namespace {
const QString ListSeparator = QStringLiteral("?");

// Hands the names to the service starter and starts it. When the services
// cannot be started this way, the user is told and nothing else of the entry
// starts: its programs may need them. A hand-off whose starter did not start
// is taken back, or it would be requested whenever a starter next runs.
bool startServices(QWidget *parent, const QStringList &names)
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
    if (!Handoff::appendNames(directory, names)) {
        showWarning(parent, QStringLiteral("Die Dienste konnten nicht an den Dienststarter übergeben werden: %1. "
                                           "Weder der Dienststarter noch das Programm werden gestartet.")
                                .arg(listed));
        return false;
    }
    if (!LaunchTable::start(LaunchTable::Role::ServiceStarter, starter)) {
        Handoff::takeBack(directory, names);
        showWarning(parent, QStringLiteral("Die Dienste konnten nicht gestartet werden: %1. Das Programm wird "
                                           "nicht gestartet.")
                                .arg(listed));
        return false;
    }
    return true;
}
} // namespace

void MainWindow::startProgramms()
{
    startEntry(currentTabFile(), selectedPosition(), StartScope::Everything);
}

void MainWindow::startProgramm()
{
    startEntry(currentTabFile(), selectedPosition(), StartScope::ProgramOnly);
}

void MainWindow::startEntry(const QString &tabFile, int position, StartScope scope)
{
    if (position == 0)
        return;
    const QString stored = IniStore::entryValue(tabFile, position);
    if (stored.isEmpty())
        return;
    const IniStore::Entry entry = IniStore::splitEntry(stored);
    if (refuseUnreachable(tabFile, position, entry.path))
        return;
    if (scope == StartScope::ProgramOnly) {
        LaunchTable::start(LaunchTable::Role::Program, entry.path);
        return;
    }

    // Names are passed exactly as stored: the service starter decides what an
    // empty or odd name means, not the launcher.
    if (!entry.services.isEmpty() && !startServices(this, entry.services.split(ListSeparator, Qt::KeepEmptyParts)))
        return;

    QStringList kept;
    if (!entry.companions.isEmpty()) {
        const QStringList companions = entry.companions.split(ListSeparator, Qt::KeepEmptyParts);
        for (const QString &companion : companions) {
            // Companions that are gone are dropped from the entry for good.
            if (!QFile::exists(companion))
                continue;
            LaunchTable::start(LaunchTable::Role::Companion, companion);
            kept << companion;
        }
    }

    const QString updated = IniStore::joinEntry(entry.name, entry.path, entry.services,
                                                kept.join(ListSeparator));
    if (updated != stored)
        IniStore::writeEntry(tabFile, position, updated);

    LaunchTable::start(LaunchTable::Role::Program, entry.path);
}
