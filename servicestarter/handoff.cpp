#include "handoff.h"

#include "handofffile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <QTextStream>

#include <optional>

namespace Handoff {

namespace {

// Both critical sections only touch a small file, so a lock older than this
// belongs to a holder that hangs; QLockFile also breaks at once the lock of a
// holder that has died.
constexpr int StaleLockMs = 5000;
// Longer than the stale time, so a hung holder's lock is broken within the
// wait; still short enough not to freeze the launcher's window for long.
constexpr int LockWaitMs = 7000;
// A lock file holds a process id and two names; a larger one is no lock.
constexpr qint64 LockFileLimit = 4096;

// Taken around every change and every read-and-delete of the hand-off file.
// When it cannot be had in time (for instance a folder where no lock file can
// be created, or something odd in its place) the caller goes on without it:
// the user asked for these services now, and dropping them is worse than the
// small chance of a race. The lock file is read to see whether its holder
// still lives, so only a small regular file is left to QLockFile.
class HandoffLock
{
public:
    explicit HandoffLock(const QString &directory)
    {
        const QString path = handoffPath(directory) + QStringLiteral(".lock");
        switch (HandoffFile::kindOf(path)) {
        case HandoffFile::Kind::Other:
            return;
        case HandoffFile::Kind::Link:
            HandoffFile::remove(path);
            break;
        case HandoffFile::Kind::Regular:
            if (QFileInfo(path).size() > LockFileLimit)
                HandoffFile::remove(path);
            break;
        case HandoffFile::Kind::Missing:
            break;
        }
        m_lock.emplace(path);
        m_lock->setStaleLockTime(StaleLockMs);
        m_lock->tryLock(LockWaitMs);
    }

private:
    std::optional<QLockFile> m_lock; // unlocks in its destructor when held
};

// As the launcher has always written them: the system's locale codec, no
// byte-order mark, text-mode line ends (CR LF on Windows).
QByteArray encoded(const QStringList &names)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream out(&buffer);
    for (const QString &name : names)
        out << name << '\n';
    out.flush();
    return buffer.data();
}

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

// The unread names worth keeping: those of a hand-off whose starter may
// still come.
QByteArray unreadNames(const QString &path)
{
    const std::optional<HandoffFile::Contents> contents = HandoffFile::read(path, MaxBytes);
    if (!contents || !contents->complete)
        return QByteArray();
    const qint64 age = contents->modified.secsTo(QDateTime::currentDateTime());
    if (qAbs(age) >= UnreadLifetimeSeconds)
        return QByteArray();
    QByteArray bytes = contents->bytes;
    // A hand-made last line without its line end must not run into the next name.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += encoded({QString()});
    return bytes;
}

// Writes the whole new content beside the file and puts it in place in one
// step, or leaves the file as it was.
bool writeWhole(const QString &directory, const QByteArray &content)
{
    QString written;
    {
        QTemporaryFile file(handoffPath(directory) + QStringLiteral(".XXXXXX"));
        if (!file.open())
            return false;
        if (file.write(content) != content.size() || !file.flush() || !HandoffFile::syncToDisk(file))
            return false;
        file.setAutoRemove(false);
        written = file.fileName();
    }
    // Only here, with the temporary file closed for good: QTemporaryFile
    // keeps its file open until it is destroyed, close() included, and
    // Windows moves no file that is open without delete sharing (error 32).
    if (!HandoffFile::replace(written, handoffPath(directory))) {
        HandoffFile::remove(written);
        return false;
    }
    return true;
}

} // namespace

QString handoffPath(const QString &directory)
{
    return directory + QStringLiteral("/Virivuz.txt");
}

bool appendNames(const QString &directory, const QStringList &names)
{
    const QByteArray added = encoded(names);
    HandoffLock lock(directory);
    const QString path = handoffPath(directory);

    QByteArray content;
    switch (HandoffFile::kindOf(path)) {
    case HandoffFile::Kind::Other:
        return false;
    case HandoffFile::Kind::Link:
        // Put there by someone else: removed, and what it points to never read.
        if (!HandoffFile::remove(path))
            return false;
        break;
    case HandoffFile::Kind::Regular:
        // Names still there have not been read yet: they belong to an earlier
        // hand-off whose starter may still be on its way, so they are kept.
        content = unreadNames(path);
        break;
    case HandoffFile::Kind::Missing:
        break;
    }
    content += added;
    if (content.size() > MaxBytes || content.count('\n') > MaxNames)
        return false;
    return writeWhole(directory, content);
}

bool takeBack(const QString &directory, const QStringList &names)
{
    const QByteArray block = encoded(names);
    HandoffLock lock(directory);
    const QString path = handoffPath(directory);
    if (HandoffFile::kindOf(path) != HandoffFile::Kind::Regular)
        return true;
    const std::optional<HandoffFile::Contents> contents = HandoffFile::read(path, MaxBytes);
    if (!contents)
        return false;
    QByteArray bytes = contents->bytes;
    // The block starts at a line start; earlier and later hand-offs may
    // stand before and after it.
    int at = 0;
    if (!bytes.startsWith(block)) {
        at = bytes.indexOf('\n' + block);
        if (at < 0)
            return true;
        ++at;
    }
    bytes.remove(at, block.size());
    if (bytes.isEmpty())
        return HandoffFile::remove(path);
    return writeWhole(directory, bytes);
}

QStringList takeNames(const QString &directory)
{
    std::optional<HandoffFile::Contents> contents;
    {
        HandoffLock lock(directory);
        const QString path = handoffPath(directory);
        switch (HandoffFile::kindOf(path)) {
        case HandoffFile::Kind::Missing:
        case HandoffFile::Kind::Other:
            return {};
        case HandoffFile::Kind::Link:
            HandoffFile::remove(path);
            return {};
        case HandoffFile::Kind::Regular:
            break;
        }
        contents = HandoffFile::read(path, MaxBytes);
        if (!contents)
            return {};
        // A file that cannot be deleted is emptied instead, so that its names
        // are not requested a second time by the next run.
        if (!HandoffFile::remove(path))
            HandoffFile::truncate(path);
    }
    QString text = decode(contents->bytes);
    if (!contents->complete)
        text.truncate(text.lastIndexOf(QLatin1Char('\n')) + 1); // the limit may cut the last name
    return splitLines(text).mid(0, MaxNames);
}

} // namespace Handoff
