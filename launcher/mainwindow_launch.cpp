/*
 * Starts the selected entry of the current tab, either whole or as the program alone. Both public
 * ways in lead to startEntry(), which reads the entry afresh from the tab file, then starts the
 * service starter, the companions and finally the program. On the way it writes the entry back if
 * its companion list has changed.
 */
#include "mainwindow.h"

#include "handoff.h"
#include "inistore.h"
#include "platform/launchtable.h"

#include <QFile>
#include <QStringList>

namespace {
const QString ListSeparator = QStringLiteral("?");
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
    // Positions count from 1, so 0 stands for no entry.
    if (position == 0)
        return;
    const QString stored = IniStore::entryValue(tabFile, position);
    if (stored.isEmpty())
        return;
    const IniStore::Entry entry = IniStore::splitEntry(stored);
    if (refuseUnreachable(tabFile, position, entry.path))
        return;
    // Returns before the companions are checked, so this scope never rewrites the entry.
    if (scope == StartScope::ProgramOnly) {
        LaunchTable::start(LaunchTable::Role::Program, entry.path);
        return;
    }

    if (!entry.services.isEmpty()) {
        // Names are passed exactly as stored: the service starter decides
        // what an empty or odd name means, not the launcher.
        const QString directory = IniStore::workingDirectory();
        // The names are handed over before the starter is launched, so they are there when it
        // runs.
        Handoff::appendNames(directory, entry.services.split(ListSeparator, Qt::KeepEmptyParts));
        LaunchTable::start(LaunchTable::Role::ServiceStarter, LaunchTable::serviceStarterPath(directory));
    }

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

    // With "a?b?c" stored and b gone, "a?c" is written. An entry stored with fewer than three "|"
    // also differs here and is saved with all four fields.
    const QString updated = IniStore::joinEntry(entry.name, entry.path, entry.services,
                                                kept.join(ListSeparator));
    if (updated != stored)
        IniStore::writeEntry(tabFile, position, updated);

    LaunchTable::start(LaunchTable::Role::Program, entry.path);
}
