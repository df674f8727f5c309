// Another launcher counting starts, for the tests of the history: "history-
// recorder FOLDER TAB NAME COUNT" records COUNT starts of the entry NAME of
// TAB in FOLDER's history, a few milliseconds apart, and prints how many it
// could not record.

#include "filenotices.h"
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
        const qint64 began = QDateTime::currentMSecsSinceEpoch();
        if (!UseHistory::record(UseHistory::filePath(), key, QDateTime::currentMSecsSinceEpoch())) {
            ++failed;
            std::fprintf(stderr, "historyrecorder: failed after %lld ms\n", QDateTime::currentMSecsSinceEpoch() - began);
            // Why, for the test's log.
            for (const FileNotices::Notice &notice : FileNotices::take())
                std::fprintf(stderr, "historyrecorder: %s\n", qUtf8Printable(FileNotices::message(notice)));
        }
        QThread::msleep(QRandomGenerator::global()->bounded(0, 10));
    }
    std::printf("%d\n", failed);
    return 0;
}
