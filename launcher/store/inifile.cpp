#include "inifile.h"

#include "filereplace.h"
#include "inicodec.h"
#include "inistore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>
#include <QSet>
#include <QTextCodec>
#include <QThread>

#include <algorithm>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QString GeneralGroup = QStringLiteral("General");

// A lock older than this belongs to a holder that hangs: a save holds it
// only while it reads and writes one small file. QLockFile breaks at once
// the lock of a holder on this machine that has died.
constexpr int StaleLockMs = 10000;
// How long a save tries to put its file in place while another program
// holds the old one open without delete sharing (Windows replaces no such
// file).
constexpr int ReplaceRetryMs = 2500;
constexpr int ReplaceRetryPauseMs = 50;
// A lock file holds a process id and two names; QLockFile reads a line of
// it without limit, so a larger file is no lock and goes.
constexpr qint64 LockFileLimit = 4096;

#ifdef Q_OS_WIN
const QString NewFileLineEnd = QStringLiteral("\r\n");
#else
const QString NewFileLineEnd = QStringLiteral("\n");
#endif

// Regular file or nothing at all (after links); a link to nowhere is neither.
// Its type is asked for first: for a regular file that is one status query,
// where asking whether it exists would be another.
bool isRegularOrMissing(const QFileInfo &info)
{
    return info.isFile() || (!info.exists() && !info.isSymLink());
}

// The lock file is read by QLockFile to see whether its holder still lives:
// anything but a plain file there would make that read wait for ever.
bool isUsableLock(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    return !info.exists() || info.isFile();
}

// What stands at `path`, looked at with one status query; a file that can
// be read is left open in `file`.
IniFile::State stateAt(const QString &path, QFile &file)
{
    const QFileInfo info(path);
    if (!isRegularOrMissing(info))
        return IniFile::State::NotRegular;
    if (!info.isFile())
        return IniFile::State::Missing;
    if (info.size() > IniFile::MaxBytes)
        return IniFile::State::TooLarge;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? IniFile::State::Readable : IniFile::State::Unreadable;
}

// While another program puts a new version of a file in place, Windows
// shows for a moment a name that is neither a file nor missing, or a file
// that cannot be opened. Such a look is taken again a few times before it
// is believed; a plain file is seen on the first look.
constexpr int SettleLooks = 4;
constexpr int SettlePauseMs = 15;

IniFile::State stateOf(const QString &path, QFile &file)
{
    IniFile::State state = stateAt(path, file);
    for (int look = 1; look < SettleLooks
         && (state == IniFile::State::NotRegular || state == IniFile::State::Unreadable);
         ++look) {
        QThread::msleep(SettlePauseMs);
        state = stateAt(path, file);
    }
    return state;
}

// Queues the notice for a state that keeps the file from being read.
IniFile::State told(IniFile::State state, const QString &path)
{
    switch (state) {
    case IniFile::State::NotRegular:
        FileNotices::add(FileNotices::Kind::NotRegular, path);
        break;
    case IniFile::State::TooLarge:
        FileNotices::add(FileNotices::Kind::TooLarge, path);
        break;
    case IniFile::State::Unreadable:
        FileNotices::add(FileNotices::Kind::Unreadable, path);
        break;
    case IniFile::State::Missing:
    case IniFile::State::Readable:
        break;
    }
    return state;
}

// Whether `bytes` are valid UTF-8 as a whole.
bool isUtf8(const char *bytes, int size)
{
    static QTextCodec *const utf8 = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    utf8->toUnicode(bytes, size, &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// A line of a file without UTF-16 mark: UTF-8 when it is, else Latin-1. The
// pointer-and-size forms are used, since Qt 5's QByteArray forms stop at a NUL.
QString decodedLine(const QByteArray &raw, bool wholeFileUtf8)
{
    if (wholeFileUtf8 || isUtf8(raw.constData(), raw.size()))
        return QString::fromUtf8(raw.constData(), raw.size());
    return QString::fromLatin1(raw.constData(), raw.size());
}

// Whether the bytes end as a line ends, in any of the encodings read.
bool endsLikeALine(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r'))
        return true;
    return bytes.size() >= 2 && bytes.endsWith('\0')
        && (bytes.at(bytes.size() - 2) == '\n' || bytes.at(bytes.size() - 2) == '\r');
}

// What this process last wrote to each file, as a fingerprint: a file that
// still holds it is whole without waiting.
struct Written
{
    QMutex mutex;
    QHash<QString, QByteArray> fingerprints;
};
Written &written()
{
    static Written instance;
    return instance;
}
QByteArray fingerprint(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Some file systems keep times only to two seconds (FAT, as on most sticks),
// and a share's clock may be a little behind ours.
constexpr int TimeSlackMs = 2000;

bool isNumericKey(const QString &key)
{
    return !key.isEmpty()
        && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QStringRef withoutLeadingZeros(const QString &digits)
{
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.midRef(first);
}

// Compares digit strings by value, however long they are.
bool numericallyLess(const QString &a, const QString &b)
{
    const QStringRef x = withoutLeadingZeros(a);
    const QStringRef y = withoutLeadingZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size();
    return x < y;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

IniFile::IniFile(const QString &path, Access access)
    : m_path(path)
    , m_access(access)
    , m_lineEnd(NewFileLineEnd)
{
    open(access);
}

IniFile::~IniFile() = default;

void IniFile::open(Access access)
{
    if (access == Access::Read) {
        read();
        return;
    }
    // The folder is never made again: a working directory that has gone
    // would come back holding only this one change.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        m_refusal = FileNotices::Kind::FolderGone;
        return;
    }
    const QString lockPath = m_path + QStringLiteral(".lock");
    if (!isUsableLock(lockPath)) {
        FileNotices::add(FileNotices::Kind::NotRegular, lockPath);
        return;
    }
    if (QFileInfo(lockPath).size() > LockFileLimit)
        QFile::remove(lockPath);
    m_lock.emplace(lockPath);
    m_lock->setStaleLockTime(StaleLockMs);
    if (!m_lock->tryLock(access == Access::WriteIfFree ? 0 : LockWaitMs)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_lock.reset();
            m_refusal = FileNotices::Kind::Busy;
            m_silentRefusal = access == Access::WriteIfFree;
            return;
        }
        // No lock file can be made: the folder refuses writing, which saving
        // will show.
        m_lock.reset();
    }
    // Looked at under the lock: another launcher may have been putting its
    // version in place until now.
    read();
    m_canWrite = isUsable() && !m_refusal;
}

bool IniFile::isLink(const QFileInfo &info)
{
#ifdef Q_OS_WIN
    if (info.isJunction())
        return true;
#endif
    return info.isSymLink();
}

IniFile::State IniFile::check(const QString &path)
{
    QFile file;
    return told(stateOf(path, file), path);
}

void IniFile::read()
{
    QFile file;
    m_state = told(stateOf(m_path, file), m_path);
    if (m_state != State::Readable)
        return;
    QByteArray bytes;
    if (readWhole(file, bytes) || m_refusal)
        parse(bytes);
}

bool IniFile::readWhole(QFile &file, QByteArray &bytes)
{
    const auto readOnce = [this](QFile &from, QByteArray &into) {
        // The file may have grown since it was measured.
        into = from.read(MaxBytes + 1);
        if (from.error() != QFileDevice::NoError) {
            m_state = State::Unreadable;
            FileNotices::add(FileNotices::Kind::Unreadable, m_path);
            return false;
        }
        if (into.size() > MaxBytes) {
            m_state = State::TooLarge;
            FileNotices::add(FileNotices::Kind::TooLarge, m_path);
            return false;
        }
        return true;
    };
    if (!readOnce(file, bytes))
        return false;
    if (m_access == Access::Read)
        return true;
    {
        Written &w = written();
        QMutexLocker locker(&w.mutex);
        if (w.fingerprints.value(m_path) == fingerprint(bytes))
            return true;
    }
    const auto quietMs = [&bytes] { return endsLikeALine(bytes) ? QuietMs : CutQuietMs; };
    // Since when the file is known to hold these bytes: its modification
    // time, asked after the read (a write during it made the time newer),
    // or failing that the read itself. A time of whole seconds may be a FAT
    // stick's, which keeps two seconds' steps; a time ahead of ours is
    // another machine's clock, and tells nothing.
    const auto stableSince = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime modified = QFileInfo(m_path).lastModified();
        if (!modified.isValid() || modified > now)
            return now;
        return modified.time().msec() == 0 ? std::min(modified.addMSecs(TimeSlackMs), now) : modified;
    };
    QDateTime since = stableSince();
    QElapsedTimer settling;
    settling.start();
    for (;;) {
        if (since.msecsTo(QDateTime::currentDateTime()) >= quietMs())
            return true;
        if (settling.elapsed() >= SettleLimitMs)
            break;
        QThread::msleep(ReadAgainMs);
        QFile again;
        if (stateOf(m_path, again) != State::Readable)
            break; // gone or replaced by something no file: not whole either
        QByteArray next;
        if (!readOnce(again, next))
            return false;
        if (next != bytes) {
            bytes = next;
            since = stableSince();
        }
    }
    m_refusal = FileNotices::Kind::BeingWritten;
    m_silentRefusal = m_access == Access::WriteIfFree;
    return false;
}

void IniFile::parse(const QByteArray &bytes)
{
    m_lines.clear();
    m_sections.clear();
    m_encoding = Encoding::Lines;
    m_mark.clear();
    if (bytes.startsWith(Utf8Mark)) {
        m_mark = Utf8Mark;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        m_mark = bytes.left(2);
        m_encoding = bytes.at(0) == '\xFF' ? Encoding::Utf16LE : Encoding::Utf16BE;
    }
    const int unit = m_encoding == Encoding::Lines ? 1 : 2;
    const int size = bytes.size();
    // The character at a byte offset; an odd byte at the end of a UTF-16
    // file is none that ends a line.
    const auto at = [&](int i) -> ushort {
        if (unit == 1)
            return uchar(bytes.at(i));
        if (i + 1 >= size)
            return 0xFFFF;
        const ushort first = uchar(bytes.at(i));
        const ushort second = uchar(bytes.at(i + 1));
        return m_encoding == Encoding::Utf16LE ? ushort(first | second << 8) : ushort(first << 8 | second);
    };
    static QTextCodec *const utf16le = QTextCodec::codecForName("UTF-16LE");
    static QTextCodec *const utf16be = QTextCodec::codecForName("UTF-16BE");
    const bool wholeFileUtf8 = unit == 1 && isUtf8(bytes.constData() + m_mark.size(), size - m_mark.size());
    bool lineEndKnown = false;

    QString sectionId = fold(GeneralGroup);
    m_sections.insert(sectionId, Section{GeneralGroup, {}, {}, -1});
    int start = m_mark.size();
    while (start < size) {
        int end = start;
        while (end < size && at(end) != '\n' && at(end) != '\r')
            end += unit;
        end = std::min(end, size);
        int endSize = 0;
        if (end < size)
            endSize = at(end) == '\r' && end + unit < size && at(end + unit) == '\n' ? 2 * unit : unit;
        Line line;
        line.raw = bytes.mid(start, end - start);
        line.end = bytes.mid(end, endSize);
        line.text = unit == 1 ? decodedLine(line.raw, wholeFileUtf8)
                              : (m_encoding == Encoding::Utf16LE ? utf16le : utf16be)->toUnicode(line.raw);
        start = end + endSize;
        // The file keeps the line ends it has.
        if (!lineEndKnown && endSize > 0) {
            lineEndKnown = true;
            m_lineEnd = endSize == 2 * unit ? QStringLiteral("\r\n") : QStringLiteral("\n");
        }

        const int index = m_lines.size();
        int first = 0;
        while (first < line.text.size() && isBlank(line.text.at(first)))
            ++first;
        const QChar lead = first < line.text.size() ? line.text.at(first) : QChar();
        if (lead == QLatin1Char('[')) {
            const int close = line.text.indexOf(QLatin1Char(']'), first);
            QString name = IniCodec::decodeKey(line.text.mid(first + 1, close < 0 ? -1 : close - first - 1));
            if (fold(name) == fold(GeneralGroup))
                name = GeneralGroup;
            sectionId = fold(name);
            Section &section = m_sections[sectionId];
            if (section.name.isNull())
                section.name = name;
            if (section.appendAfter < 0)
                section.appendAfter = index;
        } else if (lead != QLatin1Char(';') && lead != QLatin1Char('#') && !lead.isNull()) {
            const int equals = line.text.indexOf(QLatin1Char('='));
            const QString key = equals > 0 ? IniCodec::decodeKey(line.text.left(equals)) : QString();
            if (!key.isEmpty()) {
                line.section = sectionId;
                line.key = fold(key);
                line.equals = equals;
                Section &section = m_sections[sectionId];
                if (!section.lines.contains(line.key) && !key.contains(QLatin1Char('/')))
                    section.keys << key;
                section.lines.insert(line.key, index);
                section.appendAfter = index;
            }
        }
        m_lines << line;
    }
}

QString IniFile::fold(const QString &name)
{
    return name.toCaseFolded();
}

std::pair<QString, QString> IniFile::split(const QString &key)
{
    const int slash = key.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {GeneralGroup, key};
    return {key.left(slash), key.mid(slash + 1)};
}

QString IniFile::id(const QString &group, const QString &key)
{
    return fold(group) + QLatin1Char('/') + fold(key);
}

int IniFile::lineOf(const QString &group, const QString &key) const
{
    if (m_cleared)
        return -1;
    const auto section = m_sections.constFind(fold(group));
    if (section == m_sections.cend())
        return -1;
    return section->lines.value(fold(key), -1);
}

const std::optional<QString> *IniFile::changeOf(const QString &group, const QString &key) const
{
    // A file only read has no changes: its keys need no id.
    if (m_changes.isEmpty())
        return nullptr;
    const auto change = m_changes.constFind(id(group, key));
    return change == m_changes.cend() ? nullptr : &*change;
}

bool IniFile::contains(const QString &key) const
{
    const auto [group, name] = split(key);
    if (const std::optional<QString> *change = changeOf(group, name))
        return change->has_value();
    return lineOf(group, name) >= 0;
}

QString IniFile::text(const QString &key) const
{
    const auto [group, name] = split(key);
    return textIn(group, name);
}

QString IniFile::textIn(const QString &group, const QString &name) const
{
    if (const std::optional<QString> *change = changeOf(group, name))
        return change->value_or(QString());
    const int line = lineOf(group, name);
    if (line < 0)
        return QString();
    const Line &held = m_lines.at(line);
    return IniCodec::decodeValue(held.text.mid(held.equals + 1));
}

void IniFile::setValue(const QString &key, const QString &value)
{
    const auto [group, name] = split(key);
    const QString keyId = id(group, name);
    // A key the file holds keeps its line; one this operation added keeps its place.
    const bool placed = lineOf(group, name) >= 0 || m_changes.contains(keyId);
    m_changes.insert(keyId, value);
    if (placed)
        return;
    const QString sectionId = fold(group);
    m_added[sectionId] << name;
    const auto held = m_sections.constFind(sectionId);
    const bool sectionHeld = !m_cleared && held != m_sections.cend() && held->appendAfter >= 0;
    if (!sectionHeld && !m_addedSections.contains(group, Qt::CaseInsensitive))
        m_addedSections << group;
}

void IniFile::remove(const QString &key)
{
    const auto [group, name] = split(key);
    const QString keyId = id(group, name);
    if (lineOf(group, name) >= 0) {
        m_changes.insert(keyId, std::nullopt);
        return;
    }
    if (!m_changes.remove(keyId))
        return;
    const QString sectionId = fold(group);
    QStringList &added = m_added[sectionId];
    const QString folded = fold(name);
    added.erase(std::remove_if(added.begin(), added.end(), [&](const QString &k) { return fold(k) == folded; }),
                added.end());
}

void IniFile::clear()
{
    m_cleared = true;
    m_changes.clear();
    m_added.clear();
    m_addedSections.clear();
}

QStringList IniFile::orderedKeys(const QString &group) const
{
    const QString sectionId = fold(group);
    QStringList numeric;
    QStringList others;
    const auto sort = [&](const QString &key) { (isNumericKey(key) ? numeric : others) << key; };
    const auto section = m_sections.constFind(sectionId);
    if (!m_cleared && section != m_sections.cend()) {
        for (const QString &key : section->keys) {
            const std::optional<QString> *change = changeOf(group, key);
            if (!change || change->has_value())
                sort(key);
        }
    }
    for (const QString &key : m_added.value(sectionId))
        sort(key);
    // Ties (1 and 01) keep the order of the file. The usual file is in order.
    if (!std::is_sorted(numeric.cbegin(), numeric.cend(), numericallyLess))
        std::stable_sort(numeric.begin(), numeric.end(), numericallyLess);
    return numeric + others;
}

QStringList IniFile::groups() const
{
    QStringList names;
    QSet<QString> seen;
    const auto note = [&](const QString &sectionId, const QString &name) {
        if (!seen.contains(sectionId) && !orderedKeys(name).isEmpty()) {
            seen.insert(sectionId);
            names << name;
        }
    };
    if (!m_cleared) {
        for (const Line &line : m_lines) {
            if (!line.key.isEmpty())
                note(line.section, m_sections.value(line.section).name);
        }
    }
    for (const QString &group : m_addedSections)
        note(fold(group), group);
    return names;
}

QStringList IniFile::texts(const QString &group, int limit) const
{
    QStringList keys = orderedKeys(group);
    if (limit >= 0 && keys.size() > limit)
        keys.erase(keys.begin() + limit, keys.end());
    QStringList result;
    result.reserve(keys.size());
    for (const QString &key : qAsConst(keys))
        result << textIn(group, key);
    return result;
}

void IniFile::rewrite(const QString &group, const QStringList &values)
{
    // Every old key goes before any is written, so no value the caller took
    // can be overwritten, whatever the old keys were. A key that comes back
    // keeps its line.
    const QString prefix = group + QLatin1Char('/');
    const QStringList keys = orderedKeys(group);
    for (const QString &key : keys)
        remove(prefix + key);
    for (int i = 0; i < values.size(); ++i)
        setValue(prefix + IniStore::entryKey(i + 1), values.at(i));
}

void IniFile::renumber(const QString &group)
{
    const QStringList keys = orderedKeys(group);
    bool launcherForm = true;
    for (int i = 0; i < keys.size() && launcherForm; ++i)
        launcherForm = keys.at(i) == IniStore::entryKey(i + 1);
    if (!launcherForm)
        rewrite(group, texts(group));
}

QByteArray IniFile::encoded(const QString &text) const
{
    if (m_encoding == Encoding::Lines)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        if (m_encoding == Encoding::Utf16LE)
            out.append(low).append(high);
        else
            out.append(high).append(low);
    }
    return out;
}

QByteArray IniFile::composed() const
{
    QByteArray out = m_mark;
    const QByteArray newLineEnd = encoded(m_lineEnd);
    bool open = false;      // the last line put has no line end yet
    bool afterBlank = true; // nothing put yet, or a blank line last
    const auto put = [&](const QByteArray &body, const QByteArray &end, bool blank) {
        if (open)
            out += newLineEnd;
        out += body;
        out += end;
        open = end.isEmpty();
        afterBlank = blank;
    };
    const auto putNew = [&](const QString &text) { put(encoded(text), newLineEnd, text.isEmpty()); };
    const auto putAdded = [&](const QString &sectionId, const QString &group) {
        for (const QString &key : m_added.value(sectionId))
            putNew(IniCodec::encodeKey(key) + QLatin1Char('=')
                   + IniCodec::encodeValue(m_changes.value(id(group, key)).value_or(QString())));
    };

    if (!m_cleared) {
        QHash<int, QString> appendAt; // line -> folded section whose new keys follow it
        for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
            if (it->appendAfter >= 0)
                appendAt.insert(it->appendAfter, it.key());
        }
        for (int i = 0; i < m_lines.size(); ++i) {
            const Line &line = m_lines.at(i);
            const auto change = line.key.isEmpty() ? m_changes.cend()
                                                   : m_changes.constFind(line.section + QLatin1Char('/') + line.key);
            if (change == m_changes.cend()) {
                put(line.raw, line.end, line.text.isEmpty());
            } else if (change->has_value() && m_sections.value(line.section).lines.value(line.key) == i) {
                // A value set to what it was keeps the line as it was typed.
                if (IniCodec::decodeValue(line.text.mid(line.equals + 1)) == **change)
                    put(line.raw, line.end, false);
                else
                    put(encoded(line.text.left(line.equals) + QLatin1Char('=') + IniCodec::encodeValue(**change)),
                        line.end, false);
            }
            // else: removed, or an earlier line of a key listed twice
            const auto appended = appendAt.constFind(i);
            if (appended != appendAt.cend())
                putAdded(*appended, m_sections.value(*appended).name);
        }
    }
    for (const QString &group : m_addedSections) {
        if (m_added.value(fold(group)).isEmpty())
            continue;
        if (!afterBlank)
            putNew(QString());
        putNew(QLatin1Char('[') + IniCodec::encodeKey(group) + QLatin1Char(']'));
        putAdded(fold(group), group);
    }
    return out;
}

bool IniFile::commit(FileNotices::Kind failure)
{
    if (!m_canWrite) {
        if (!m_silentRefusal) {
            const QString folder = QFileInfo(m_path).absolutePath();
            const FileNotices::Kind kind = m_refusal.value_or(failure);
            FileNotices::add(kind, kind == FileNotices::Kind::FolderGone ? folder : m_path);
        }
        return false;
    }
    if (!hasChanges())
        return true;
    const QByteArray bytes = composed();
    if (bytes.size() > MaxBytes) {
        FileNotices::add(FileNotices::Kind::TooLargeToSave, m_path);
        return false;
    }
    const QFileInfo info(m_path);
    if ((info.exists() && !info.isWritable()) || !writeWhole(bytes)) {
        FileNotices::add(failure, m_path);
        return false;
    }
    // What the file now holds is what this object reads from here on.
    m_changes.clear();
    m_added.clear();
    m_addedSections.clear();
    m_cleared = false;
    {
        Written &w = written();
        QMutexLocker locker(&w.mutex);
        w.fingerprints.insert(m_path, fingerprint(bytes));
    }
    parse(bytes);
    return true;
}

bool IniFile::writeWhole(const QByteArray &bytes)
{
    // A link is followed, and the file it leads to replaced, as it is read.
    const QFileInfo info(m_path);
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath()
                                                                                   : m_path;
    // Beside the file, so that putting it in place is a rename on one volume.
    QString temporary;
    bool written = false;
    {
        QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
        // QTemporaryFile holds its file open until it goes, and Windows
        // replaces nothing with an open file: it goes before the file is put
        // in place, and removing what is left is this function's.
        file.setAutoRemove(false);
        if (!file.open())
            return false;
        temporary = file.fileName();
        FileReplace::prepare(temporary, target);
        // Every write checked and flushed before the file goes in place: a
        // full disk must leave the old file, not a short one.
        written = file.write(bytes) == bytes.size() && file.flush();
    }
    // Another program (a virus scanner, an indexer, a sync client) may hold
    // the file; it lets go within moments, or the save is refused.
    const auto putInPlace = [&] {
        QElapsedTimer retrying;
        retrying.start();
        for (;;) {
            const FileReplace::Result result = FileReplace::replace(temporary, target);
            if (result != FileReplace::Result::Held)
                return result == FileReplace::Result::Done;
            if (retrying.hasExpired(ReplaceRetryMs))
                return false;
            QThread::msleep(ReplaceRetryPauseMs);
        }
    };
    if (written && putInPlace())
        return true;
    QFile::remove(temporary);
    return false;
}
