// Another launcher counting starts, for the tests of the history: "history-
// recorder FOLDER TAB NAME COUNT" records COUNT starts of the entry NAME of
// TAB in FOLDER's history, a few milliseconds apart, and prints how many it
// could not record.

#include "inistore.h"
#include "usehistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    IniStore::setWorkingDirectory(arguments.at(1));
    const UseHistory::Key key{arguments.at(2), arguments.at(3), QStringLiteral("prog.exe")};
    const int count = arguments.at(4).toInt();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (!UseHistory::record(UseHistory::filePath(), key, QDateTime::currentMSecsSinceEpoch()))
            ++failed;
        QThread::msleep(QRandomGenerator::global()->bounded(0, 10));
    }
    std::printf("%d\n", failed);
    return 0;
}
