#include "handoff.h"

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QTextStream>

namespace Handoff {

namespace {

// Both critical sections only touch a small file, so a lock older than this
// belongs to a holder that hangs; QLockFile also breaks at once the lock of a
// holder that has died.
constexpr int StaleLockMs = 5000;
// Longer than the stale time, so a hung holder's lock is broken within the
// wait; still short enough not to freeze the launcher's window for long.
constexpr int LockWaitMs = 7000;

// Taken around every write and every read-and-delete of the hand-off file.
// When it cannot be had in time (for instance a folder where no lock file can
// be created) the caller goes on without it: the user asked for these
// services now, and dropping them is worse than the small chance of a race.
class HandoffLock
{
public:
    explicit HandoffLock(const QString &directory)
        : m_lock(handoffPath(directory) + QStringLiteral(".lock"))
    {
        m_lock.setStaleLockTime(StaleLockMs);
        m_lock.tryLock(LockWaitMs);
    }

private:
    QLockFile m_lock; // unlocks in its destructor when held
};

// A final line end makes no extra line; every other line end does, so a file
// of one bare line end yields one empty name.
QStringList splitLines(QString text)
{
    // Carriage returns are dropped from the decoded text rather than from the
    // bytes, so that UTF-16 and UTF-32 files keep their byte pairing.
    text.remove(QLatin1Char('\r'));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A byte-order mark selects UTF-8, UTF-16 or UTF-32 and is not part of the
// text; without one the system's locale codec applies, as when writing.
QString decode(const QByteArray &bytes)
{
    QTextStream in(bytes, QIODevice::ReadOnly);
    return in.readAll();
}

} // namespace

QString handoffPath(const QString &directory)
{
    return directory + QStringLiteral("/Virivuz.txt");
}

bool appendNames(const QString &directory, const QStringList &names)
{
    HandoffLock lock(directory);

    // A file that is still there has not been read yet: its names belong to an
    // earlier hand-off whose starter is still on its way, so they are kept.
    QFile file(handoffPath(directory));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString &name : names)
        out << name << '\n';
    out.flush();
    const bool written = out.status() == QTextStream::Ok;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

QStringList takeNames(const QString &directory)
{
    QByteArray bytes;
    {
        HandoffLock lock(directory);
        QFile file(handoffPath(directory));
        // Binary read: text mode would drop CR bytes inside UTF-16 text.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        file.close();
        // A file that cannot be deleted is emptied instead, so that its names
        // are not requested a second time by the next run.
        if (!file.remove() && file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
    }
    return splitLines(decode(bytes));
}

} // namespace Handoff
