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
    explicit HandoffLock(const QString &file, int waitMs = LockWaitMs)
    {
        const QString path = file + QStringLiteral(".lock");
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
        m_lock->tryLock(waitMs);
    }

    bool held() const { return m_lock && m_lock->isLocked(); }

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

// Readies `path` for a whole new version under its lock: false where
// something other than a file stands there, or a link (put there by someone
// else, and never read through) cannot be removed; `regular` says whether a
// file is there to read first.
bool readyForWriting(const QString &path, bool *regular)
{
    *regular = false;
    switch (HandoffFile::kindOf(path)) {
    case HandoffFile::Kind::Other:
        return false;
    case HandoffFile::Kind::Link:
        return HandoffFile::remove(path);
    case HandoffFile::Kind::Regular:
        *regular = true;
        return true;
    case HandoffFile::Kind::Missing:
        return true;
    }
    return false;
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
bool writeWhole(const QString &path, const QByteArray &content)
{
    QString written;
    {
        QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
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
    if (!HandoffFile::replace(written, path)) {
        HandoffFile::remove(written);
        return false;
    }
    return true;
}

// How the kinds are written: words, so that a file read by a later version
// still means what it meant.
const QList<QPair<ServiceOutcome::Kind, QLatin1String>> &kindWords()
{
    using Kind = ServiceOutcome::Kind;
    static const QList<QPair<Kind, QLatin1String>> words = {
        {Kind::Started, QLatin1String("started")},
        {Kind::NoSuchService, QLatin1String("no-such-service")},
        {Kind::InvalidName, QLatin1String("invalid-name")},
        {Kind::AccessDenied, QLatin1String("access-denied")},
        {Kind::Disabled, QLatin1String("disabled")},
        {Kind::ManagerUnreachable, QLatin1String("unreachable")},
        {Kind::NoAnswer, QLatin1String("no-answer")},
        {Kind::Failed, QLatin1String("failed")},
    };
    return words;
}

// One line: time, kind, the system's words, and the name last, so that a
// tab in a name stays part of it.
QByteArray encodedResult(const ServiceResult &result)
{
    QString detail = result.outcome.detail.left(MaxDetailLength);
    for (QChar &c : detail) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    QString word = QStringLiteral("failed");
    for (const auto &pair : kindWords()) {
        if (pair.first == result.outcome.kind)
            word = pair.second;
    }
    QString name = result.name;
    name.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QString(QString::number(result.time) + QLatin1Char('\t') + word + QLatin1Char('\t') + detail
                   + QLatin1Char('\t') + name + QLatin1Char('\n'))
        .toUtf8();
}

std::optional<ServiceResult> decodedResult(const QByteArray &line)
{
    const QString text = QString::fromUtf8(line).remove(QLatin1Char('\r'));
    const int first = text.indexOf(QLatin1Char('\t'));
    const int second = first < 0 ? -1 : text.indexOf(QLatin1Char('\t'), first + 1);
    const int third = second < 0 ? -1 : text.indexOf(QLatin1Char('\t'), second + 1);
    if (third < 0)
        return std::nullopt;
    bool ok = false;
    ServiceResult result;
    result.time = text.left(first).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QString word = text.mid(first + 1, second - first - 1);
    result.outcome.kind = ServiceOutcome::Kind::Failed;
    for (const auto &pair : kindWords()) {
        if (word == pair.second)
            result.outcome.kind = pair.first;
    }
    result.outcome.detail = text.mid(second + 1, third - second - 1).left(MaxDetailLength);
    result.name = text.mid(third + 1);
    return result;
}

// The lines of the result file worth keeping: whole, readable and young
// enough; a file that is not a plain one of this name, or larger than the
// limit, keeps nothing.
QList<QByteArray> freshResultLines(const QString &path)
{
    const std::optional<HandoffFile::Contents> contents = HandoffFile::read(path, MaxBytes);
    if (!contents || !contents->complete)
        return {};
    const qint64 oldest = QDateTime::currentMSecsSinceEpoch() - qint64(ResultLifetimeSeconds) * 1000;
    QList<QByteArray> kept;
    const QList<QByteArray> lines = contents->bytes.split('\n');
    // The last piece has no line end: a half line, or nothing.
    for (int i = 0; i + 1 < lines.size() && kept.size() < MaxNames; ++i) {
        const std::optional<ServiceResult> result = decodedResult(lines.at(i));
        if (result && result->time >= oldest)
            kept << lines.at(i) + '\n';
    }
    return kept;
}

// Puts the lines in place, or removes the file when none are left.
bool writeResultLines(const QString &path, const QList<QByteArray> &lines)
{
    if (lines.isEmpty())
        return HandoffFile::kindOf(path) == HandoffFile::Kind::Missing || HandoffFile::remove(path);
    QByteArray content;
    for (const QByteArray &line : lines)
        content += line;
    return writeWhole(path, content);
}

} // namespace

QString handoffPath(const QString &directory)
{
    return directory + QStringLiteral("/Virivuz.txt");
}

bool appendNames(const QString &directory, const QStringList &names)
{
    const QByteArray added = encoded(names);
    HandoffLock lock(handoffPath(directory));
    const QString path = handoffPath(directory);

    QByteArray content;
    bool regular = false;
    if (!readyForWriting(path, &regular))
        return false;
    // Names still there have not been read yet: they belong to an earlier
    // hand-off whose starter may still be on its way, so they are kept.
    if (regular)
        content = unreadNames(path);
    content += added;
    if (content.size() > MaxBytes || content.count('\n') > MaxNames)
        return false;
    return writeWhole(handoffPath(directory), content);
}

bool takeBack(const QString &directory, const QStringList &names)
{
    const QByteArray block = encoded(names);
    HandoffLock lock(handoffPath(directory));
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
    return writeWhole(handoffPath(directory), bytes);
}

QStringList takeNames(const QString &directory)
{
    std::optional<HandoffFile::Contents> contents;
    {
        HandoffLock lock(handoffPath(directory));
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

namespace Handoff {

QString resultPath(const QString &directory)
{
    return directory + QStringLiteral("/Virivuz-Ergebnis.txt");
}

bool appendResults(const QString &directory, const QList<ServiceResult> &results)
{
    if (results.isEmpty())
        return true;
    const QString path = resultPath(directory);
    HandoffLock lock(path);
    QList<QByteArray> lines;
    bool regular = false;
    if (!readyForWriting(path, &regular))
        return false;
    if (regular)
        lines = freshResultLines(path);
    for (const ServiceResult &result : results)
        lines << encodedResult(result);
    // The oldest give way when there are too many.
    while (lines.size() > MaxNames)
        lines.removeFirst();
    return writeResultLines(path, lines);
}

QList<ServiceResult> takeResults(const QString &directory, const QStringList &names, qint64 since, int lockWaitMs)
{
    const QString path = resultPath(directory);
    if (names.isEmpty() || HandoffFile::kindOf(path) != HandoffFile::Kind::Regular)
        return {};
    const HandoffLock lock(path, lockWaitMs);
    if (!lock.held())
        return {};
    QList<QByteArray> lines = freshResultLines(path);
    QStringList wanted = names;
    QList<ServiceResult> taken;
    for (int i = 0; i < lines.size() && !wanted.isEmpty();) {
        const std::optional<ServiceResult> result = decodedResult(lines.at(i).chopped(1));
        if (result && result->time >= since && wanted.removeOne(result->name)) {
            taken << *result;
            lines.removeAt(i);
        } else {
            ++i;
        }
    }
    if (!taken.isEmpty())
        writeResultLines(path, lines);
    return taken;
}

} // namespace Handoff
