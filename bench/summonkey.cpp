/*
 * Measures the time from a global key press to an exposed window, for the launcher and for a bare
 * window. The benchmark process starts a virtual desktop and runs its own executable again as a
 * probe; the probe presses both keys in turns and prints two medians, which the parent parses.
 * That result is kept for the life of the process, so both registered figures judge the same
 * numbers, one by an absolute goal and one by ratio.
 */
#include "summonkey.h"

#include "benchfixture.h"
#include "figuretable.h"
#include "globalhotkey.h"
#include "mainwindow.h"
#include "probes.h"
#include "samples.h"
#include "scopedenvironment.h"
#include "takingturns.h"
#include "virtualdesktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace SummonKey {

namespace {
constexpr int Presses = 30;
constexpr int TimeoutMs = 10000;

// Events until `done`, woken at least every few milliseconds; false on timeout.
template<typename Done>
bool waitFor(Done done)
{
    // WaitForMoreEvents blocks until something arrives. This timer has no slot; its ticks merely
    // end the wait, so that `done` and the timeout are looked at again even when no other event
    // comes.
    QTimer wake;
    wake.start(5);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool exposed(const QWidget &window)
{
    // windowHandle() is null until the widget has a native window, so it is checked before it is
    // used.
    return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
}

// Milliseconds from pressing `keys` until `window` is exposed and painted;
// NaN when it did not come. The window is hidden again afterwards.
double pressUntilShown(const QString &keys, QWidget &window)
{
    QProcess xdotool;
    QElapsedTimer timer;
    // The clock starts before xdotool does, so the cost of launching that process is part of the
    // figure.
    timer.start();
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    const bool shown = waitFor([&window] { return exposed(window); });
    // Taken before waiting for xdotool to end and before hiding, so neither adds to the time.
    const double ms = timer.nsecsElapsed() / 1e6;
    xdotool.waitForFinished();
    window.hide();
    // The next press must find the window gone; a window still exposed would satisfy the first
    // wait at once and give a time near zero.
    waitFor([&window] { return !exposed(window); });
    return shown ? ms : std::nan("");
}

// Three outcomes: `skipped` holds a reason when the probe could not be tried, both numbers are set
// when it succeeded, and NaN with an empty `skipped` means that it ran and failed.
struct Measured
{
    double ours = std::nan("");
    double floor = std::nan("");
    std::string skipped;
};

// One probe run serves both figures.
const Measured &measured()
{
    static const Measured result = [] {
        Measured measured;
        BenchFixture fixture;
        if (!fixture.isValid()) {
            measured.skipped = "no temporary directory";
            return measured;
        }
        fixture.writeLayout(30, 10);
        // The server and the platform it names are for the probe alone.
        ScopedEnvironment environment;
        environment.set("DISPLAY", qgetenv("DISPLAY"));
        environment.set("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM"));
        environment.set("WAYLAND_DISPLAY", qgetenv("WAYLAND_DISPLAY"));
        VirtualDesktop desktop;
        if (!desktop.start()) {
            measured.skipped = desktop.whyNot().toStdString();
            return measured;
        }
        if (!desktop.keysWhyNot().isEmpty()) {
            measured.skipped = desktop.keysWhyNot().toStdString();
            return measured;
        }
        QProcess probe;
        probe.setWorkingDirectory(fixture.path());
        // The probe's error messages pass through to our own error output, which leaves its
        // standard output holding just the numbers.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(Probes::Flag), QStringLiteral("summon"), QString::number(Presses)});
        const bool ended = probe.waitForFinished(600000) && probe.exitCode() == 0;
        const QStringList numbers = QString::fromLatin1(probe.readAllStandardOutput()).split(QLatin1Char(' '));
        if (ended && numbers.size() == 2) {
            measured.ours = numbers.at(0).toDouble();
            measured.floor = numbers.at(1).toDouble();
        }
        return measured;
    }();
    return result;
}

// The figure against the bare window (`goalOn` RatioAtMost) or on its own.
void keyToWindowShown(benchmark::State &state, double goal, FigureTable::GoalOn goalOn)
{
    const Measured &figure = measured();
    // A NaN is replaced by 0 so that the iteration still has a usable time; the checks below then
    // turn the run into a skip or an error.
    for (auto _ : state)
        state.SetIterationTime(std::isnan(figure.ours) ? 0 : figure.ours / 1e3);
    if (!figure.skipped.empty()) {
        FigureTable::skip(state, figure.skipped);
        return;
    }
    if (std::isnan(figure.ours) || std::isnan(figure.floor)) {
        state.SkipWithError("the summon probe failed");
        return;
    }
    FigureTable::report(state, figure.ours, figure.floor, goal, goalOn, "ms");
}
} // namespace

int probe(const QStringList &arguments)
{
    // A missing or unreadable count converts to 0 and is raised to 1, so the medians have at least
    // one sample.
    const int presses = qMax(1, arguments.value(0).toInt());
    MainWindow window;
    // The floor: a bare window shown by a key of its own.
    QWidget bare;
    // Both windows get the same size, so the floor has as large an area to paint.
    bare.resize(window.size());
    GlobalHotkey floorKey;
    QObject::connect(&floorKey, &GlobalHotkey::activated, &bare, &QWidget::show);
    // This must stay the same combination as the "ctrl+alt+b" sent below, or the bare window would
    // not be shown.
    if (!floorKey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+B")))) {
        std::fprintf(stderr, "summon: %s\n", qPrintable(floorKey.errorText()));
        return 1;
    }
    // The launcher's own key, from main.ini's settings (none: the default).
    Samples ours;
    Samples floor;
    TakingTurns turns;
    for (int i = 0; i < presses; ++i) {
        const auto [our, least] =
            turns.run([&window] { return pressUntilShown(QStringLiteral("ctrl+alt+space"), window); },
                      [&bare] { return pressUntilShown(QStringLiteral("ctrl+alt+b"), bare); });
        // One missed window ends the whole probe. The exit code of 1 makes the parent leave its
        // figures NaN and report an error.
        if (std::isnan(our) || std::isnan(least)) {
            std::fprintf(stderr, "summon: a window did not come after its key\n");
            return 1;
        }
        ours.add(our);
        floor.add(least);
    }
    // The parent relies on this format: two numbers parted by one space, ours first, and nothing
    // else on standard output.
    std::printf("%f %f\n", ours.median(), floor.median());
    return 0;
}

void registerBenchmarks()
{
    const auto figure = [](const char *name, double goal, FigureTable::GoalOn goalOn) {
        benchmark::RegisterBenchmark(name, [goal, goalOn](benchmark::State &state) {
            keyToWindowShown(state, goal, goalOn);
        })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    // Both entries read the same pair. With 40 ms for the launcher and 30 ms for the bare window,
    // 40 is within 50, and 40 / 30, about 1.33, is within 1.5.
    figure("summon/key_to_window_shown", 50, FigureTable::OursAtMost);
    figure("summon/key_to_window_shown_vs_bare_window", 1.5, FigureTable::RatioAtMost);
}

} // namespace SummonKey
