// One launcher-side writer for the overlapping hand-off test: appends COUNT
// single-name hand-offs "PREFIX-1" ... "PREFIX-COUNT" to DIRECTORY, each one
// under the hand-off lock, just as separate launcher starts would, with
// PAUSE_MS milliseconds between them.
//
// Usage: handoffwriter DIRECTORY PREFIX COUNT PAUSE_MS

#include "handoff.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: handoffwriter DIRECTORY PREFIX COUNT PAUSE_MS\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    const int pauseMs = std::atoi(argv[4]);
    for (int i = 1; i <= count; ++i) {
        if (!Handoff::appendNames(directory, {prefix + QLatin1Char('-') + QString::number(i)}))
            return 1;
        QThread::msleep(pauseMs);
    }
    return 0;
}
