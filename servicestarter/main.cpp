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

// Arguments are ignored: the working directory alone says which file counts.
int main()
{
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
