#include "commandline.h"
#include "handoff.h"
#include "qtservicecontroller.h"

#include <QDateTime>
#include <QDir>
#include <QtGlobal>

namespace {

// The starter has no console and no log; Qt's own diagnostics (for instance
// about a bus without an application object) must not reach a terminal either.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

// Options are only help and version: the working directory alone says which
// file counts, and no other argument changes what is started.
int main(int argc, char *argv[])
{
    const CommandLine::Program program{
        QStringLiteral("Virivuz"),
        QStringLiteral("Virivuz startet die Dienste, die Zerivurad in die Datei Virivuz.txt im Arbeitsordner "
                       "geschrieben hat, und löscht die Datei. Was aus jedem Dienst wurde, steht danach in "
                       "Virivuz-Ergebnis.txt; der Rückgabewert ist 1, wenn ein Dienst nicht gestartet werden "
                       "konnte. Zerivurad startet es, wenn ein Eintrag Dienste nennt."),
        {},
        // It runs with more rights than whoever wrote the folder: words
        // change nothing, as they never did.
        true};
    const CommandLine::Outcome options = CommandLine::read(program, CommandLine::arguments(argc, argv));
    if (options.exitStatus)
        return *options.exitStatus;

    qInstallMessageHandler(dropMessage);

    // The names are taken (read and deleted) under the hand-off lock first;
    // the slower start requests follow without holding it.
    const QString directory = QDir::currentPath();
    const QStringList names = Handoff::takeNames(directory);
    QList<Handoff::ServiceResult> results;
    bool allStarted = true;
    for (const QString &name : names) {
        // An empty line names no service: nothing is asked, nothing told.
        if (name.isEmpty())
            continue;
        const qint64 asked = QDateTime::currentMSecsSinceEpoch();
        QtServiceController controller(name);
        const ServiceOutcome outcome = controller.start();
        allStarted = allStarted && outcome.started();
        results << Handoff::ServiceResult{name, outcome, asked};
    }
    // The launcher that handed a name off waits for its record, and tells
    // the user what did not start.
    Handoff::appendResults(directory, results);
    return allStarted ? 0 : 1;
}
