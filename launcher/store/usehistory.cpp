#include "usehistory.h"

#include "filenotices.h"
#include "inifile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace UseHistory {

const QString Group = QStringLiteral("Verlauf");

namespace {
constexpr double HalfLifeMs = HalfLifeDays * 24 * 60 * 60 * 1000;
constexpr int Fields = 6;
// No one starts a program more often; a larger count is damage.
constexpr qint64 MaxStarts = qint64(1) << 40;
// How long a start waits for another launcher to let go of the file.
constexpr qint64 BusyWaitMs = 5000;

QString keyText(const Key &key)
{
    return key.tab + IniStore::FieldSeparator + key.name + IniStore::FieldSeparator + key.path;
}
} // namespace

uint qHash(const Key &key, uint seed)
{
    return ::qHash(keyText(key), seed);
}

namespace {
std::optional<Use> parsed(const QString &value)
{
    const QStringList fields = value.split(IniStore::FieldSeparator);
    if (fields.size() != Fields)
        return std::nullopt;
    bool startsRead = false;
    bool lastRead = false;
    bool weightRead = false;
    Use use;
    use.starts = fields.at(0).trimmed().toLongLong(&startsRead);
    use.lastStart = fields.at(1).trimmed().toLongLong(&lastRead);
    use.weight = fields.at(2).trimmed().toDouble(&weightRead);
    use.key = Key{fields.at(3), fields.at(4), fields.at(5)};
    if (!startsRead || !lastRead || !weightRead || use.starts < 1 || use.starts > MaxStarts || use.lastStart < 0
        || !std::isfinite(use.weight) || use.weight <= 0 || use.key.tab.isEmpty())
        return std::nullopt;
    // Each start adds at most 1.
    use.weight = std::min(use.weight, double(use.starts));
    return use;
}

QString text(const Use &use)
{
    return QString::number(use.starts) + IniStore::FieldSeparator + QString::number(use.lastStart)
        + IniStore::FieldSeparator + QString::number(use.weight, 'g', 17) + IniStore::FieldSeparator
        + keyText(use.key);
}

// Adds `use` to `uses`, merged with a use of the same entry there.
void add(QList<Use> &uses, QHash<Key, int> &at, const Use &use)
{
    const auto found = at.constFind(use.key);
    if (found != at.constEnd()) {
        uses[*found] = merged(uses.at(*found), use);
        return;
    }
    at.insert(use.key, uses.size());
    uses.append(use);
}

// The uses the file holds; values that cannot be read are passed over and
// told once (unless `quiet`). An entry listed twice (two PCs wrote it)
// counts once, merged.
QList<Use> parse(const IniFile &ini, bool quiet = false)
{
    QList<Use> uses;
    QHash<Key, int> at;
    bool damaged = false;
    const QStringList values = ini.texts(Group, 2 * MaxEntries);
    for (const QString &value : values) {
        if (const std::optional<Use> use = parsed(value))
            add(uses, at, *use);
        else
            damaged = true;
    }
    if (damaged && !quiet)
        FileNotices::add(FileNotices::Kind::DamagedHistory, ini.path());
    return uses;
}

// Writes `uses` as the whole history, keeping those used most when there
// are too many.
bool write(IniFile &ini, QList<Use> uses)
{
    if (uses.size() > MaxEntries) {
        std::stable_sort(uses.begin(), uses.end(),
                         [](const Use &a, const Use &b) { return a.rankingKey() > b.rankingKey(); });
        uses.erase(uses.begin() + MaxEntries, uses.end());
    }
    QStringList values;
    values.reserve(uses.size());
    for (const Use &use : qAsConst(uses))
        values << text(use);
    ini.rewrite(Group, values);
    return ini.commit(FileNotices::Kind::HistoryNotSaved);
}

// Opened for writing; when it cannot be written, that is told once, not
// at every start.
bool writable(const IniFile &ini)
{
    if (ini.canWrite())
        return true;
    // A file that cannot be read has been told; a working directory that
    // has gone is told by what the user does next.
    if (ini.isUsable() && !IniStore::isWorkingDirectoryGone())
        FileNotices::add(FileNotices::Kind::HistoryNotSaved, ini.path());
    return false;
}
} // namespace

double Use::weightAt(qint64 now) const
{
    const qint64 age = std::max<qint64>(0, now - lastStart);
    return weight * std::exp2(-double(age) / HalfLifeMs);
}

double Use::rankingKey() const
{
    // log2 of weightAt(now) plus now / half-life: the same for every use.
    return std::log2(weight) + double(lastStart) / HalfLifeMs;
}

QString filePath()
{
    return IniStore::workingDirectory() + QStringLiteral("/Verlauf.ini");
}

QList<Use> read(const QString &file)
{
    const IniFile ini(file, IniFile::Access::Read);
    return parse(ini);
}

const Use *find(const QList<Use> &uses, const Key &key)
{
    const auto found = std::find_if(uses.cbegin(), uses.cend(), [&key](const Use &use) { return use.key == key; });
    return found == uses.cend() ? nullptr : &*found;
}

QList<Use> lastStarted(QList<Use> uses, int limit)
{
    std::stable_sort(uses.begin(), uses.end(), [](const Use &a, const Use &b) { return a.lastStart > b.lastStart; });
    if (uses.size() > limit)
        uses.erase(uses.begin() + limit, uses.end());
    return uses;
}

Use merged(const Use &a, const Use &b)
{
    Use use;
    use.key = a.key;
    use.lastStart = std::max(a.lastStart, b.lastStart);
    use.starts = std::min(a.starts + b.starts, MaxStarts);
    use.weight = std::min(a.weightAt(use.lastStart) + b.weightAt(use.lastStart), double(use.starts));
    return use;
}

Exists existsInFiles(const QString &mainIni)
{
    if (IniFile::check(mainIni) != IniFile::State::Readable)
        return {};
    // The name and path of every entry of each tab whose file was read;
    // nothing for a tab listed but not read.
    QHash<QString, std::optional<QSet<QString>>> tabs;
    for (const QString &name : IniStore::tabNames(mainIni))
        tabs.insert(name, std::nullopt);
    for (const IniStore::Tab &tab : IniStore::tabs(mainIni)) {
        if (!tab.showsEntries())
            continue;
        const IniFile::State state = IniFile::check(tab.file);
        if (state != IniFile::State::Readable && state != IniFile::State::Missing)
            continue;
        QSet<QString> entries;
        for (const IniStore::Entry &entry : IniStore::entries(tab.file))
            entries.insert(entry.name + IniStore::FieldSeparator + entry.path);
        tabs.insert(tab.name, entries);
    }
    return [tabs](const Key &key) {
        const auto tab = tabs.constFind(key.tab);
        if (tab == tabs.constEnd())
            return false;
        return !tab->has_value() || (*tab)->contains(key.name + IniStore::FieldSeparator + key.path);
    };
}

bool record(const QString &file, const Key &key, qint64 now, const Exists &exists)
{
    // Asked for often, at random short intervals, rather than waited for
    // with QLockFile's growing pauses: a launcher that starts programs one
    // after another would otherwise keep the file from another one waiting.
    std::optional<IniFile> opened;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        opened.emplace(file, IniFile::Access::WriteIfFree);
        if (opened->canWrite() || !opened->isUsable() || IniStore::isWorkingDirectoryGone()
            || waited.elapsed() > BusyWaitMs)
            break;
        opened.reset();
        QThread::msleep(QRandomGenerator::global()->bounded(5, 25));
    }
    IniFile &ini = *opened;
    if (!writable(ini))
        return false;
    QList<Use> uses;
    QHash<Key, int> at;
    for (const Use &use : parse(ini)) {
        if (use.key == key || !exists || exists(use.key))
            add(uses, at, use);
    }
    add(uses, at, Use{key, 1, now, 1.0});
    return write(ini, uses);
}

std::optional<QList<Use>> clear(const QString &file)
{
    IniFile ini(file, IniFile::Access::Write);
    if (!writable(ini))
        return std::nullopt;
    const QList<Use> held = parse(ini);
    if (!write(ini, {}))
        return std::nullopt;
    return held;
}

bool mergeCopy(const QString &file, const QString &copy)
{
    const IniFile other(copy, IniFile::Access::Read);
    const QList<Use> theirs = parse(other, true);
    IniFile ini(file, IniFile::Access::Write);
    if (!writable(ini))
        return false;
    QList<Use> uses = parse(ini);
    QHash<Key, int> at;
    for (int i = 0; i < uses.size(); ++i)
        at.insert(uses.at(i).key, i);
    for (const Use &use : theirs) {
        const auto found = at.constFind(use.key);
        if (found == at.constEnd()) {
            at.insert(use.key, uses.size());
            uses.append(use);
            continue;
        }
        Use &mine = uses[*found];
        const qint64 last = std::max(mine.lastStart, use.lastStart);
        mine.weight = std::max(mine.weightAt(last), use.weightAt(last));
        mine.lastStart = last;
        mine.starts = std::max(mine.starts, use.starts);
    }
    return write(ini, uses);
}

bool restore(const QString &file, const QList<Use> &uses)
{
    IniFile ini(file, IniFile::Access::Write);
    if (!writable(ini))
        return false;
    QList<Use> now;
    QHash<Key, int> at;
    for (const Use &use : parse(ini))
        add(now, at, use);
    for (const Use &use : uses)
        add(now, at, use);
    return write(ini, now);
}

} // namespace UseHistory
