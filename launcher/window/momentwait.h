#ifndef MOMENTWAIT_H
#define MOMENTWAIT_H

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

// How long the window waits for a listing it has started on another thread
// before it opens the dialog that says that the listing is going on.
constexpr int ListingMomentMs = 300;

// Waits until `future` has finished, at most `milliseconds`. The thread's
// events go on meanwhile (painting, timers, other launchers' changes), all
// but the user's input, which would start something else in the middle.
template<typename T>
void waitAMoment(const QFuture<T> &future, int milliseconds = ListingMomentMs)
{
    if (future.isFinished())
        return;
    QFutureWatcher<T> watcher;
    QEventLoop moment;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &moment, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &moment, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        moment.exec(QEventLoop::ExcludeUserInputEvents);
}

#endif
