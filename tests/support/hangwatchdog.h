#ifndef HANGWATCHDOG_H
#define HANGWATCHDOG_H

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Turns a hang into a failure of the test at hand instead of a run that
// blocks until ctest gives up. When the time is over, it opens every pipe it
// was given from the other side, which lets a blocked open or read go on, and
// remembers that it fired; a test that is still stuck some seconds later is
// ended with a message.
class HangWatchdog
{
public:
    explicit HangWatchdog(int seconds, const QStringList &fifos = {});
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog &) = delete;
    HangWatchdog &operator=(const HangWatchdog &) = delete;

    bool fired() const { return m_fired; }

private:
    void watch(int seconds, QStringList fifos);

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

#endif
