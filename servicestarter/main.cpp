#include "commandline.h"
#include "handoff.h"
#include "qtservicecontroller.h"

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
                       "geschrieben hat, und löscht die Datei. Zerivurad startet es, wenn ein Eintrag Dienste nennt."),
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
    const QStringList names = Handoff::takeNames(QDir::currentPath());
    for (const QString &name : names) {
        QtServiceController controller(name);
        controller.start();
    }
    return 0;
}
