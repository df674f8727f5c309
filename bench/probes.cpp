#include "probes.h"

#include "figuretable.h"
#include "floor.h"
#include "inistore.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "searchpanel.h"
#include "sharedfolder.h"
#include "summonkey.h"
#include "residentmemory.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardItemModel>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Probes {

qint64 settledResidentBytes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return ResidentMemory::bytes();
}

namespace {
int print(qint64 value)
{
    std::printf("%lld\n", static_cast<long long>(value));
    return 0;
}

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
    for (int i = warmUp; i < warmUp + cycles; ++i) {
        if (!cycle(i))
            return 1;
    }
    return print(settledResidentBytes() - before);
}
} // namespace

int run(const QStringList &arguments)
{
    const QString kind = arguments.value(0);
    if (kind == QLatin1String("startup")) {
        // Alive while measured: its memory is what is measured.
        const auto window = std::make_unique<MainWindow>();
        return print(settledResidentBytes());
    }
    if (kind == QLatin1String("search")) {
        // Kept alive on purpose, with the search open on every tab's names.
        auto *window = new MainWindow;
        window->findChild<SearchPanel *>()->open(QStringLiteral("p"));
        return print(settledResidentBytes());
    }
    if (kind == QLatin1String("floor")) {
        const Floor::Models models = Floor::loadTabs(IniStore::mainIniPath());
        return print(settledResidentBytes());
    }
    if (kind == QLatin1String("summon"))
        return SummonKey::probe(arguments.mid(1));
    if (kind == QLatin1String("edits"))
        return edits(arguments.value(1).toInt(), arguments.value(2).toInt());
    if (kind == QLatin1String("outside"))
        return SharedFolder::outsideChanges(arguments.value(1).toInt(), arguments.value(2).toInt());
    std::fprintf(stderr, "unknown probe: %s\n", qPrintable(kind));
    return 2;
}

double measure(const QString &workingDirectory, const QStringList &arguments)
{
    QProcess probe;
    probe.setWorkingDirectory(workingDirectory);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(Flag)} + arguments);
    if (!probe.waitForFinished(600000) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0)
        return std::nan("");
    bool ok = false;
    const double value = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? value : std::nan("");
}

void reportGrowth(benchmark::State &state, const QString &workingDirectory, const QStringList &arguments,
                  double goalKiB)
{
    double growth = std::nan("");
    for (auto _ : state)
        growth = measure(workingDirectory, arguments);
    if (std::isnan(growth)) {
        state.SkipWithError("the probe failed");
        return;
    }
    FigureTable::report(state, growth / 1024.0, std::nan(""), goalKiB, FigureTable::OursBelow, "KiB");
}

} // namespace Probes
