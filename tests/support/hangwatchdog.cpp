#include "hangwatchdog.h"

#include <QFile>
#include <QList>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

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
    // Read and write end at once: whoever waits on the other side goes on,
    // and sees an empty pipe once this end is closed again. Again and again,
    // for code that opens the pipe more than once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(GraceSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        QList<int> ends;
        for (const QString &fifo : qAsConst(fifos)) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ends << fd;
        }
        if (m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_finished; })) {
            for (int fd : qAsConst(ends))
                ::close(fd);
            return;
        }
        for (int fd : qAsConst(ends))
            ::close(fd);
        if (m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_finished; }))
            return;
    }
    std::fprintf(stderr, "HangWatchdog: the test still hangs %d s after its time ran out\n", GraceSeconds);
    std::fflush(stderr);
    std::_Exit(3);
}
