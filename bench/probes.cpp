/*
 * Runs a figure in a process of its own and carries its numbers back to the benchmark that asked.
 * On the parent side, measureAll() starts this same executable with Flag and the probe's
 * arguments; on the child side, run() picks the probe by its first argument. Text joins the two:
 * numbers alone on standard output, reasons on standard error with the decisive one last, and exit
 * code 0 for success. measure() narrows the result to one number, and reportGrowth() turns that
 * into a row of the figure table.
 */
#include "probes.h"

#include "bounds.h"

#include "edithistory.h"
#include "entryflow.h"
#include "figuretable.h"
#include "floor.h"
#include "inistore.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "programintake.h"
#include "searchpanel.h"
#include "tabmodel.h"
#include "sharedfolder.h"
#include "summonkey.h"
#include "residentmemory.h"
#include "windowdriver.h"
#include "windowsettled.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Probes {

namespace {
// What was left for later is done, so memory is counted after it.
void settle()
{
    // Deferred deletions are sent by name because processEvents() alone leaves them pending when
    // no event loop is running, as in a probe. Without this, objects already given up would still
    // count as memory in use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

qint64 settledResidentBytes()
{
    settle();
    return ResidentMemory::bytes();
}

namespace {
// Returns the exit code of success, so that a probe can end with `return print(...)`.
int print(qint64 value)
{
    std::printf("%lld\n", static_cast<long long>(value));
    return 0;
}

// Takes the difference of two readings in one living window, so what the window itself needs
// cancels out. The warm-up cycles come before the first reading, which keeps one-time allocations
// out of the growth. Returns 2 when the tab is unsuitable and 1 when an edit is refused, since a
// skipped cycle would make the growth look smaller.
int edits(int cycles, int warmUp)
{
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(0);
    const int count = WindowDriver::currentIconCount(window);
    if (count < 2) {
        std::fprintf(stderr, "edits: the first tab needs at least two entries\n");
        return 2;
    }
    // Every entry travels around the tab, so most cycles shift others too.
    auto cycle = [&window, count](int i) {
        // The row counts from 0 and the target position from 1. With 50 entries, cycle 3 sends row
        // 3 to position 3 * 7 % 50 + 1 = 22.
        if (WindowDriver::editEntry(window, i % count, (i * 7) % count + 1))
            return true;
        std::fprintf(stderr, "edits: cycle %d was not accepted\n", i);
        return false;
    };
    for (int i = 0; i < warmUp; ++i) {
        if (!cycle(i))
            return 1;
    }
    const qint64 before = settledResidentBytes();
    // The numbering goes on where the warm-up stopped: with 100 warm-up and 1000 measured cycles,
    // i runs from 100 to 1099.
    for (int i = warmUp; i < warmUp + cycles; ++i) {
        if (!cycle(i))
            return 1;
    }
    return print(settledResidentBytes() - before);
}

qint64 settledHeapBytes()
{
    settle();
    return ResidentMemory::heapBytes();
}

// The steps of the undo figure, over the tabs as they are at the start.
constexpr int Removals = 40;
constexpr int Moves = 30;
constexpr int Drops = 20;
// 40 removals, 30 moves, 20 drops, 9 closed tabs and the reset make 100 steps. Change one number
// and another must make up for it, or the count check in undoSteps() ends the probe without a
// figure.
constexpr int Closes = 9; // and one reset: EditHistory::UndoLimit steps

// A plain QString copy shares its buffer and would add next to nothing to the heap; building from
// the characters forces an allocation of its own, which is what the floor has to count.
QString deepCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}

QString valueAt(const MainWindow &window, int tab, int row)
{
    return IniStore::joinEntry(WindowDriver::tabs(window)->model()->entryAt(tab, row).entry);
}

// Measures the floor first, while the layout is untouched, then performs the steps and takes the
// history's share as the heap bytes that clearing the undo stack gives back. Prints ours, then the
// floor. Returns 2 when the layout is too small and 1 when the stack does not hold the expected
// number of steps.
int undoSteps()
{
    MainWindow window;
    LauncherTabs *tabs = WindowDriver::tabs(window);
    const int tabCount = tabs->count();
    // Closing 9 tabs must leave at least two, hence 11 tabs. The entries are checked as a total,
    // five per tab on average, not tab by tab.
    if (tabCount < Closes + 2 || WindowDriver::iconCount(window) < tabCount * 5) {
        std::fprintf(stderr, "undo: the layout needs more tabs and entries\n");
        return 2;
    }
    QStringList programs;
    QDir().mkpath(QStringLiteral("dropped"));
    // The files and the list of their paths are made before the first heap reading, so they are
    // part of both readings and drop out of the floor.
    for (int i = 0; i < Drops; ++i) {
        programs << QDir::current().filePath(QStringLiteral("dropped/neu%1.exe").arg(i));
        QFile(programs.last()).open(QIODevice::WriteOnly);
    }

    // The floor: what an undo of each step must know at the least, one copy.
    const qint64 bare = settledHeapBytes();
    qint64 floor = 0;
    {
        QStringList known;
        // Names the entries the removals below will take. With 11 tabs, step 25 is tab 3, row 2:
        // two earlier rounds have removed two entries there, so the then first entry is the one
        // that stood at row 2.
        for (int i = 0; i < Removals; ++i)
            known << deepCopy(valueAt(window, i % tabCount, i / tabCount));
        for (int i = 0; i < Moves; ++i)
            known << deepCopy(valueAt(window, i % tabCount, 2));
        for (int i = 0; i < Drops; ++i)
            known << deepCopy(IniStore::joinEntry(ProgramIntake::defaultName(programs.at(i)), programs.at(i), {}, {}));
        for (int i = 0; i < Closes; ++i)
            known << deepCopy(tabs->tabText(tabCount - 1 - i));
        // Read inside the block, while `known` still holds the copies. They are freed at its end
        // and so do not weigh on the later readings.
        floor = settledHeapBytes() - bare;
    }

    for (int i = 0; i < Removals; ++i) {
        tabs->setCurrentIndex(i % tabCount);
        WindowDriver::selectIcon(window, 0);
        WindowDriver::removeSelected(window);
    }
    // A refused move is only logged here; the missing step shows up in the stack count below.
    for (int i = 0; i < Moves; ++i) {
        tabs->setCurrentIndex(i % tabCount);
        if (!WindowDriver::editEntry(window, 2, 10))
            std::fprintf(stderr, "undo: move %d was not accepted\n", i);
    }
    for (int i = 0; i < Drops; ++i) {
        tabs->setCurrentIndex(i % tabCount);
        WindowDriver::entryFlow(window)->addDropped(programs.at(i));
    }
    // Closes from the end, matching the names copied for the floor: with 30 tabs, indexes 29 down
    // to 21.
    for (int i = 0; i < Closes; ++i)
        emit tabs->tabCloseRequested(tabs->count() - 1);
    const QList<QAction *> standard = WindowDriver::button(window, "pushButton_5")->menu()->actions();
    for (QAction *action : standard) {
        if (action->text() == QLatin1String("StandardTabs"))
            action->trigger();
    }

    auto *stack = window.findChild<QUndoStack *>();
    // A history with fewer steps would hold less and look better than it is, so no figure is
    // printed then.
    if (!stack || stack->count() != EditHistory::UndoLimit) {
        std::fprintf(stderr, "undo: %d steps kept instead of %d\n", stack ? stack->count() : 0,
                     EditHistory::UndoLimit);
        return 1;
    }
    const qint64 held = settledHeapBytes();
    // The window stays alive across both readings, so their difference is the history's share
    // alone.
    stack->clear();
    const qint64 ours = held - settledHeapBytes();
    std::printf("%lld %lld\n", static_cast<long long>(ours), static_cast<long long>(floor));
    return 0;
}
} // namespace

// The first argument names the probe; without one the name is empty and ends as unknown, with exit
// code 2. Exit code 3 is kept for the failure asked for through FailVariable, which is tested
// before any probe starts work.
int run(const QStringList &arguments)
{
    const QString kind = arguments.value(0);
    if (!kind.isEmpty() && qEnvironmentVariable(FailVariable) == kind) {
        std::fprintf(stderr, "made to fail by %s\n", FailVariable);
        return 3;
    }
    if (kind == QLatin1String("startup") || kind == QLatin1String("search")) {
        // Alive while measured: its memory is what is measured, with every
        // tab filled and every program answered, as the floor has them.
        const auto window = std::make_unique<MainWindow>();
        if (!WindowSettled::waitForAnswers(*window)) {
            std::fprintf(stderr, "%s: the programs did not all answer\n", qPrintable(kind));
            return 1;
        }
        // With the search open on every tab's names.
        if (kind == QLatin1String("search"))
            window->findChild<SearchPanel *>()->open(QStringLiteral("p"));
        // Gone before the process ends, so that no lookup is left running
        // while the process tears down what it uses.
        return print(settledResidentBytes());
    }
    // Does not settle first: handling events could raise the peak beyond what the start itself
    // needed.
    if (kind == QLatin1String("peak")) {
        const auto window = std::make_unique<MainWindow>();
        WindowDriver::iconCount(*window);
        return print(ResidentMemory::peakBytes());
    }
    if (kind == QLatin1String("floor")) {
        // Held in a variable so that the item models and their icons are still in memory when the
        // reading is taken.
        const Floor::Models models = Floor::loadTabs(IniStore::mainIniPath());
        return print(settledResidentBytes());
    }
    if (kind == QLatin1String("summon"))
        return SummonKey::probe(arguments.mid(1));
    if (kind == QLatin1String("edits"))
        return edits(arguments.value(1).toInt(), arguments.value(2).toInt());
    if (kind == QLatin1String("outside"))
        return SharedFolder::outsideChanges(arguments.value(1).toInt(), arguments.value(2).toInt());
    if (kind == QLatin1String("undo"))
        return undoSteps();
    // Matches by prefix and passes the whole list on, kind included, so that Bounds can tell its
    // probes apart.
    if (kind.startsWith(QLatin1String("catalog")))
        return Bounds::probe(arguments);
    std::fprintf(stderr, "unknown probe: %s\n", qPrintable(kind));
    return 2;
}

// When measureAll() fails it has already filled `why`, so only a wrong count of numbers needs a
// reason of its own here.
double measure(const QString &workingDirectory, const QStringList &arguments, std::string *why)
{
    const QList<double> numbers = measureAll(workingDirectory, arguments, why);
    if (numbers.size() == 1)
        return numbers.first();
    if (!numbers.isEmpty() && why)
        *why = "probe " + arguments.value(0).toStdString() + " printed " + std::to_string(numbers.size())
            + " numbers instead of one";
    return std::nan("");
}

// An empty list means failure and nothing else: a probe that prints nothing yields one empty word,
// which is rejected as not a number.
QList<double> measureAll(const QString &workingDirectory, const QStringList &arguments, std::string *why)
{
    const std::string name = "probe " + arguments.value(0).toStdString();
    auto failed = [why](const std::string &reason) {
        if (why)
            *why = reason;
        return QList<double>();
    };
    QProcess probe;
    probe.setWorkingDirectory(workingDirectory);
    probe.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(Flag)} + arguments);
    const bool finished = probe.waitForFinished(600000);
    // Its report goes on into ours; its last line says why it failed.
    const QByteArray errors = probe.readAllStandardError();
    std::fwrite(errors.constData(), 1, static_cast<size_t>(errors.size()), stderr);
    // Splitting an empty text still gives one empty element, so last() is valid even when the
    // probe wrote no errors.
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    const std::string said = lines.last().isEmpty() ? std::string() : ": " + lines.last().trimmed().toStdString();
    if (!finished) {
        // The second wait lets the killed process end before the QProcess is destroyed.
        probe.kill();
        probe.waitForFinished();
        return failed(name + " did not end within 10 minutes" + said);
    }
    // Tested before the exit code, which means nothing after a crash.
    if (probe.exitStatus() != QProcess::NormalExit)
        return failed(name + " crashed" + said);
    if (probe.exitCode() != 0)
        return failed(name + " ended with exit code " + std::to_string(probe.exitCode()) + said);
    QList<double> numbers;
    // Line ends and runs of blanks become single spaces, so "4096 512\n" splits into exactly two
    // words.
    const QString output = QString::fromLatin1(probe.readAllStandardOutput()).simplified();
    for (const QString &word : output.split(QLatin1Char(' '))) {
        bool ok = false;
        numbers << word.toDouble(&ok);
        if (!ok)
            return failed(name + " printed \"" + output.left(80).toStdString() + "\", not numbers");
    }
    return numbers;
}

// NaN marks failure, so zero or negative growth is still reported as a figure. There is no floor,
// and the goal is a strict upper bound: 2048 bytes are shown as 2 KiB and must lie below
// `goalKiB`.
void reportGrowth(benchmark::State &state, const QString &workingDirectory, const QStringList &arguments,
                  double goalKiB)
{
    double growth = std::nan("");
    std::string why;
    for (auto _ : state)
        growth = measure(workingDirectory, arguments, &why);
    if (std::isnan(growth)) {
        FigureTable::fail(state, FigureTable::Ours, why);
        return;
    }
    FigureTable::report(state, growth / 1024.0, std::nan(""), goalKiB, FigureTable::OursBelow, "KiB");
}

} // namespace Probes
