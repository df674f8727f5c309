// A launcher window that adds entries as a user dropping programs does, for
// the tests of two launchers on one folder: "entryadder NAME COUNT PROGRAM
// EXPECTED" adds NAME1..NAMECOUNT for PROGRAM to the tab shown, one every
// few milliseconds, then waits until its window shows EXPECTED entries
// (others add too) and prints how many it shows.

#include "entryflow.h"
#include "mainwindow.h"
#include "windowdriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    const QString name = arguments.at(1);
    const int count = arguments.at(2).toInt();
    const QString program = arguments.at(3);
    const int expected = arguments.at(4).toInt();

    MainWindow window;
    EntryFlow *flow = WindowDriver::entryFlow(window);
    for (int i = 1; i <= count; ++i) {
        // A copy named for this entry, as each drop brings a program of its own.
        const QString copy = QFileInfo(program).absolutePath() + QStringLiteral("/%1%2.exe").arg(name).arg(i);
        QFile::copy(program, copy);
        flow->addDropped(copy);
        QTest::qWait(QRandomGenerator::global()->bounded(5, 40));
    }
    QElapsedTimer waiting;
    waiting.start();
    while (WindowDriver::currentIconCount(window) < expected && waiting.elapsed() < 60000)
        QTest::qWait(50);
    std::printf("%d\n", WindowDriver::currentIconCount(window));
    return 0;
}
