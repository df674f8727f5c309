// A launcher window that adds entries as a user dropping programs does, for
// the tests of two launchers on one folder: "entryadder NAME COUNT PROGRAM
// EXPECTED" adds NAME1..NAMECOUNT for PROGRAM to the tab shown, one every
// few milliseconds, then waits until its window shows EXPECTED entries
// (others add too) and prints how many it shows. A drop refused because
// the other launcher held the file's lock too long (a loaded machine) is
// told in a box, closed here as the user would close it, and dropped again.

#include "entryflow.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowdriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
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
    ModalAnswerer boxes;
    EntryFlow *flow = WindowDriver::entryFlow(window);
    // Says where it is when it takes long, so a test that gives up on it
    // shows why.
    QString step = QStringLiteral("starting");
    QElapsedTimer running;
    running.start();
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::fprintf(stderr, "entryadder %s: %s after %lld s, %d shown\n", qPrintable(name), qPrintable(step),
                     running.elapsed() / 1000, WindowDriver::currentIconCount(window));
    });
    report.start(20000);
    for (int i = 1; i <= count; ++i) {
        // A copy named for this entry, as each drop brings a program of its own.
        const QString entryName = name.toUpper() + QString::number(i);
        step = QStringLiteral("adding ") + entryName;
        const QString copy = QFileInfo(program).absolutePath() + QStringLiteral("/%1%2.exe").arg(name).arg(i);
        QFile::copy(program, copy);
        for (int attempt = 0; attempt < 10 && !WindowDriver::currentNames(window).contains(entryName); ++attempt)
            flow->addDropped(copy);
        QTest::qWait(QRandomGenerator::global()->bounded(5, 40));
    }
    if (!boxes.boxTexts().isEmpty())
        std::fprintf(stderr, "refused and dropped again: %s\n", qPrintable(boxes.boxTexts().join(QStringLiteral(" | "))));
    step = QStringLiteral("waiting for the other launcher's entries");
    QElapsedTimer waiting;
    waiting.start();
    while (WindowDriver::currentIconCount(window) < expected && waiting.elapsed() < 60000)
        QTest::qWait(50);
    std::printf("%d\n", WindowDriver::currentIconCount(window));
    return 0;
}
