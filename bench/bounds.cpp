/*
 * Measures how long the event loop stalls, how soon programs appear and how much memory grows when
 * folders are very large. The two backup benchmarks fill the backups folder of a temporary working
 * directory and let a StallMeter tick on the same thread while the listing or the rotation runs
 * elsewhere. The two catalog benchmarks share one folder of desktop entries, made on first use.
 * For memory, probe() does the work and prints the growth in bytes, which catalogMemory turns into
 * MiB. Each benchmark checks its result before it reports, so a fast but wrong run counts as a
 * failure.
 */
#include "bounds.h"

#include "backups.h"
#include "entryiconprovider.h"
#include "figuretable.h"
#include "folderswitch.h"
#include "importdialog.h"
#include "momentwait.h"
#include "probes.h"
#include "programcatalog.h"
#include "residentmemory.h"
#include "samples.h"
#include "takingturns.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Bounds {

namespace {
constexpr int BackupFolders = 10000;
// Five more than are kept, so the listing and the rotation must choose among real backups as well
// as pass over the empty folders.
constexpr int RealBackups = Backups::Kept + 5;
constexpr int DesktopEntries = 100000;
constexpr double MiB = 1024.0 * 1024.0;

// The longest time the thread's event loop went without answering while it
// was measured: a timer due every millisecond notes each gap.
class StallMeter
{
public:
    StallMeter()
    {
        m_ticks.setInterval(1);
        // The connection belongs to m_ticks, a member, so it ends with the meter whose this the
        // lambda holds.
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_ticks.start();
    }
    // Stops and returns the longest gap in ms, the time since the last tick
    // counted too.
    double stop()
    {
        // Without this last tick a block that lasts right up to stop() would go unnoticed, as the
        // timer had no chance to fire after it.
        tick();
        m_ticks.stop();
        return m_longest;
    }

private:
    // The timer can fire only while the thread's event loop runs. If the thread is blocked for 40
    // ms between two ticks, the second one finds about 40 ms on the clock and keeps it if it is
    // the longest so far; then the clock starts again for the next gap.
    void tick()
    {
        m_longest = qMax(m_longest, m_since.nsecsElapsed() / 1e6);
        m_since.start();
    }

    QTimer m_ticks;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// Waits, answering events, until `future` has finished.
template<typename T>
void awaitAnswering(const QFuture<T> &future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    // Connected before setFuture, so that the end of a quick future is not missed.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    // With a finished future there is nothing to wait for. If it finishes just after this check,
    // the watcher still delivers its signal through the event loop, so quit() reaches a loop that
    // is running.
    if (!future.isFinished())
        loop.exec();
}

// 10,000 empty dated folders, older than RealBackups backups with their
// descriptions: what a sync service may leave behind.
bool writeBackupFolders(const QString &root)
{
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    QDir dir;
    for (int i = 0; i < BackupFolders + RealBackups; ++i) {
        // Names one second apart are all different and sort by age: number 0 is 2020-01-01
        // 00-00-00 and number 10000, the first with a description, is 2020-01-01 02-46-40.
        const QString folder = root + QLatin1Char('/') + start.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
        if (!dir.mkpath(folder))
            return false;
        // The first 10,000 folders stay empty; the later and so newer ones go on to get a
        // description.
        if (i < BackupFolders)
            continue;
        QFile description(folder + QStringLiteral("/Sicherung.txt"));
        if (!description.open(QIODevice::WriteOnly)
            || description.write("[Sicherung]\nAnlass=Nr. " + QByteArray::number(i) + "\n[Tabs]\n01=Alt\n") < 0)
            return false;
    }
    return true;
}

// The floor: the folder's names listed on the window's thread; it stops
// the thread for as long as it takes.
double plainListingMs(const QString &root)
{
    QElapsedTimer timer;
    timer.start();
    // Unsorted, so that the floor holds the listing alone.
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    benchmark::DoNotOptimize(names.size());
    return timer.nsecsElapsed() / 1e6;
}

// Enters a fresh temporary directory on construction. Callers check ready before they ask for
// root(), so nothing is written when the switch failed. As folder is declared after dir, it is
// destroyed before the directory is removed.
struct BackupsFolder
{
    QTemporaryDir dir;
    FolderSwitch folder;
    bool ready = false;

    BackupsFolder() { ready = dir.isValid() && folder.enter(dir.path()); }
    QString root() const { return Backups::rootFolder(); }
};

void restoreListing(benchmark::State &state)
{
    BackupsFolder work;
    // Written once for all rounds, as listing leaves the folders in place.
    if (!work.ready || !writeBackupFolders(work.root())) {
        FigureTable::fail(state, FigureTable::Both, "cannot write the backup folders");
        return;
    }
    Samples ours;
    Samples floor;
    TakingTurns turns;
    StallMeter meter;
    for (auto _ : state) {
        const auto [our, least] = turns.run(
            [&] {
                // As the window does it: listed on a thread of its own, a
                // moment waited for, then the dialog waits for the rest.
                meter.start();
                const QFuture<QList<Backups::Backup>> listing = QtConcurrent::run(&Backups::list);
                waitAMoment(listing);
                awaitAnswering(listing);
                return std::make_pair(meter.stop(), listing.result().size());
            },
            [&] { return std::make_pair(plainListingMs(work.root()), Backups::Kept); });
        // More real backups exist than are kept, so any other count means that empty folders got
        // in or backups were lost.
        if (our.second != Backups::Kept) {
            FigureTable::fail(state, FigureTable::Ours, "the listing did not find the newest backups");
            return;
        }
        ours.add(our.first);
        floor.add(least.first);
        // Manual time is given in seconds, the stall is in ms.
        state.SetIterationTime(our.first / 1e3);
    }
    // The goal of 100 ms applies to the stall itself; the floor and the ratio to it are reported
    // for comparison.
    FigureTable::report(state, ours.median(), floor.median(), 100, FigureTable::OursAtMost, "ms");
}

void rotation(benchmark::State &state)
{
    BackupsFolder work;
    if (!work.ready) {
        FigureTable::fail(state, FigureTable::Both, "no temporary directory");
        return;
    }
    Samples ours;
    Samples floor;
    StallMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        // Written again in each round, because the rotation removed them in the round before. The
        // few folders it kept are no obstacle, as mkpath succeeds on a folder that exists.
        const bool written = writeBackupFolders(work.root());
        state.ResumeTiming();
        if (!written) {
            FigureTable::fail(state, FigureTable::Both, "cannot write the backup folders");
            return;
        }
        // Has to come before the backup is made, while all the folders are still there to be
        // listed.
        floor.add(plainListingMs(work.root()));
        // A backup made on the window's thread, as closing a tab makes it;
        // the rotation it starts removes 10,000 folders meanwhile.
        meter.start();
        const QString made = Backups::create(QStringLiteral("Tab „Alt“ geschlossen"), {});
        // The waiting itself blocks, so it is done on another thread while this one goes on
        // answering and the meter ticking.
        awaitAnswering(QtConcurrent::run(&Backups::waitForRotation));
        const double stall = meter.stop();
        // Counts what is left on disk, the new backup included, so the rotation must have ended by
        // now.
        const int left = QDir(work.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        if (made.isEmpty() || left != Backups::Kept) {
            FigureTable::fail(state, FigureTable::Ours, "the rotation did not keep the newest backups alone");
            return;
        }
        ours.add(stall);
        state.SetIterationTime(stall / 1e3);
    }
    FigureTable::report(state, ours.median(), floor.median(), 100, FigureTable::OursAtMost, "ms");
}

// ------------------------------------------------------------ the catalog

// 100,000 small desktop entries, in one folder, made once per run.
const QString &entriesFolder()
{
    // Static, so both catalog benchmarks use the same files and the folder lasts until the program
    // ends.
    static QTemporaryDir root;
    // Runs once, on the first call. An empty path stands for failure and is kept too, so later
    // callers fail at once and do not try again.
    static const QString folder = [] {
        const QString path = root.path() + QStringLiteral("/applications");
        if (!root.isValid() || !QDir().mkpath(path))
            return QString();
        for (int i = 0; i < DesktopEntries; ++i) {
            QFile file(path + QStringLiteral("/programm%1.desktop").arg(i));
            const QByteArray name = "Programm " + QByteArray::number(i);
            if (!file.open(QIODevice::WriteOnly)
                || file.write("[Desktop Entry]\nType=Application\nName=" + name
                              + "\nExec=sh -c true\nIcon=programm\nCategories=Utility;\n")
                    < 0)
                return QString();
        }
        return path;
    }();
    return folder;
}

// The floor of the first programs shown: the folder walked and the files
// the catalog reads (MaxFiles of them) read once each.
double readFilesOnceMs(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    int read = 0;
    QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files);
    while (files.hasNext() && read < ProgramCatalog::MaxFiles) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(bytes.constData());
            ++read;
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

// From "Programme übernehmen …" until the dialog shows programs, as the
// launcher opens it: the listing on another thread, the dialog filled when
// it has ended, with the launcher's icons.
std::pair<double, int> firstShownMs(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    // Shared by the task and the dialog. The task passes on a bare pointer, so its lambda holds a
    // share of its own to keep the object alive while the catalog is read.
    const auto progress = std::make_shared<ProgramCatalog::Progress>();
    const QFuture<ProgramCatalog::Listing> listing =
        QtConcurrent::run([progress, folder] { return ProgramCatalog::read({folder}, progress.get()); });
    waitAMoment(listing);
    EntryIconProvider icons;
    ImportDialog dialog(listing, progress, {QStringLiteral("Tools")}, ImportPlan::Holdings(),
                        [&icons](const ProgramCatalog::Program &program) { return icons.icon(program.path); });
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("programTree"));
    // Gives up after 60 seconds, so a dialog that stays empty ends as a failed figure, with 0
    // programs shown, and not as a hanging run.
    while (tree->topLevelItemCount() == 0 && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // Taken before the rows are counted, so the counting is not part of the figure.
    const double ms = timer.nsecsElapsed() / 1e6;
    int shown = 0;
    // The programs are the children of the top-level rows; the top-level rows themselves are not
    // counted.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        shown += tree->topLevelItem(i)->childCount();
    return {ms, shown};
}

void catalogFirstShown(benchmark::State &state)
{
    const QString folder = entriesFolder();
    if (folder.isEmpty()) {
        FigureTable::fail(state, FigureTable::Both, "cannot write the desktop entries");
        return;
    }
    Samples ours;
    Samples floor;
    TakingTurns turns;
    for (auto _ : state) {
        const auto [our, least] =
            turns.run([&] { return firstShownMs(folder); }, [&] { return readFilesOnceMs(folder); });
        // The folder holds 100,000 valid entries, so the reading must have stopped at its limit
        // and each program read must be in the tree.
        if (our.second != ProgramCatalog::MaxFiles) {
            FigureTable::fail(state, FigureTable::Ours, "the dialog did not show the programs read");
            return;
        }
        ours.add(our.first);
        floor.add(least);
        state.SetIterationTime(our.first / 1e3);
    }
    FigureTable::report(state, ours.median(), floor.median(), 2000, FigureTable::OursAtMost, "ms");
}

void catalogMemory(benchmark::State &state)
{
    const QString folder = entriesFolder();
    if (folder.isEmpty()) {
        FigureTable::fail(state, FigureTable::Both, "cannot write the desktop entries");
        return;
    }
    for (auto _ : state) {
        std::string why;
        // NaN marks a probe that gave no figure, with the reason in why; it has to be caught
        // before the division and the report.
        const double ours = Probes::measure(folder, {QStringLiteral("catalog"), folder}, &why);
        if (std::isnan(ours)) {
            FigureTable::fail(state, FigureTable::Ours, why);
            return;
        }
        const double floor = Probes::measure(folder, {QStringLiteral("catalognames"), folder}, &why);
        if (std::isnan(floor)) {
            FigureTable::fail(state, FigureTable::Floor, why);
            return;
        }
        FigureTable::report(state, ours / MiB, floor / MiB, 200, FigureTable::OursBelow, "MiB");
    }
}

// The most resident bytes added while `work` runs on another thread, looked
// at every few milliseconds, and once it has ended with its result held.
template<typename Work>
qint64 growthWhile(Work work)
{
    // The growth is counted from here: with 50 MiB before, a peak of 180 and 120 while the result
    // is held, it is 130 MiB.
    const qint64 before = ResidentMemory::bytes();
    qint64 most = before;
    const auto done = QtConcurrent::run(work);
    while (!done.isFinished()) {
        most = qMax(most, ResidentMemory::bytes());
        // A peak shorter than the 5 ms between two looks can be missed.
        QThread::msleep(5);
    }
    // Keeps the result alive across the last look below, so memory that stays in use is counted
    // even if the work ended between two looks.
    const auto held = done.result();
    benchmark::DoNotOptimize(&held);
    return qMax(most, ResidentMemory::bytes()) - before;
}
} // namespace

int probe(const QStringList &arguments)
{
    // value() returns a null string for an argument that is not there, where at() would assert, so
    // a call without a kind ends in the last branch.
    const QString kind = arguments.value(0);
    const QString folder = arguments.value(1);
    qint64 growth = -1;
    if (kind == QLatin1String("catalog")) {
        growth = growthWhile([folder] { return ProgramCatalog::read({folder}); });
    } else if (kind == QLatin1String("catalognames")) {
        growth = growthWhile([folder] {
            QStringList names;
            QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files);
            while (files.hasNext())
                names << files.next();
            return names;
        });
    } else {
        std::fprintf(stderr, "no such probe: %s\n", qPrintable(kind));
        return 2;
    }
    // Standard output carries the number alone; the message about an unknown kind goes to standard
    // error, with exit code 2.
    std::printf("%lld\n", static_cast<long long>(growth));
    return 0;
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("bounds/restore_listing_10000_backups_stall", restoreListing)
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Few rounds, as each one writes and removes the 10,000 folders again.
    benchmark::RegisterBenchmark("bounds/rotation_10000_backups_stall", rotation)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bounds/catalog_100000_entries_first_shown", catalogFirstShown)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // No manual time here: the figures are bytes and travel as counters, so the time shown is just
    // that of running the probes.
    benchmark::RegisterBenchmark("bounds/catalog_100000_entries_memory", catalogMemory)->Iterations(1);
}

} // namespace Bounds
