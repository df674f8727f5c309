#include "programstarter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace ProgramStarter {

bool start(const QString &path)
{
    if (path.isEmpty())
        return false;
    // An absolute path keeps a bare name from being searched on PATH, where
    // it could find a different program than the one next to the tab files.
    const QFileInfo info(path);
    const QString program = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString directory = QDir::toNativeSeparators(info.absolutePath());
    // The path is the program and the argument list stays empty, so no
    // character in a file name can add arguments. Detached, the program
    // outlives the launcher and nothing it writes is held in our memory.
    return QProcess::startDetached(program, QStringList(), directory);
}

} // namespace ProgramStarter
