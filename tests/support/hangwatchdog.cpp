#include "hangwatchdog.h"

#include "oddentries.h"

#include <QList>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int GraceSeconds = 10;
} // namespace

HangWatchdog::HangWatchdog(int seconds, const QStringList &fifos)
    : m_thread(&HangWatchdog::watch, this, seconds, fifos)
{
}

HangWatchdog::~HangWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
}

void HangWatchdog::watch(int seconds, QStringList fifos)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
        return;
    m_fired = true;
    // Whoever waits on the other side goes on, and sees an empty pipe once
    // this end is closed again. Again and again, for code that opens the
    // pipe more than once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(GraceSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        QList<int> ends;
        for (const QString &fifo : qAsConst(fifos))
            ends << OddEntries::openPipeEnd(fifo);
        const bool finished = m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_finished; });
        for (int end : qAsConst(ends))
            OddEntries::closePipeEnd(end);
        if (finished)
            return;
        if (m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_finished; }))
            return;
    }
    std::fprintf(stderr, "HangWatchdog: the test still hangs %d s after its time ran out\n", GraceSeconds);
    std::fflush(stderr);
    std::_Exit(3);
}
