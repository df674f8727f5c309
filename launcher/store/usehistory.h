#ifndef USEHISTORY_H
#define USEHISTORY_H

#include "inistore.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Which entries were started, how often and when: the file "Verlauf.ini" in
// the working directory, of its own so the tab files stay as they are. The
// search ranks by it and the empty search and the notification-area menu
// bring back the entries started last.
//
// An entry is known by its tab's name, its name and its path: editing its
// services or companions (a start drops companions that are gone) keeps its
// history; renaming it, giving it another program, renaming its tab or
// moving it to another tab starts a new one. Entries of one tab with the
// same name and path share one history, as the user cannot tell them apart.
//
// Use weighs recent starts more than old ones: each start counts 1 when it
// is made and half as much every HalfLifeDays after, so one start today
// outweighs ten starts a month ago. The file keeps, per entry, that sum as
// it stood at the last start, the time of that start and the plain count.
//
// The file follows the rules of every INI file here (IniFile): written
// whole under its lock, read again under it, so starts recorded meanwhile
// by another launcher (on this PC or through a synced folder) are kept;
// a file that is no regular file, too large or unreadable is told once and
// neither read nor written. Values that cannot be read are passed over and
// told once (DamagedHistory); such a file ranks what it can, and its next
// write leaves them out. Without the file the search ranks as it would
// without any starts.
namespace UseHistory {

inline constexpr double HalfLifeDays = 7.0;
// At most this many entries are kept: as many as the tabs can show. When a
// write would keep more, those used least go.
inline constexpr int MaxEntries = IniStore::MaxTabs * IniStore::MaxEntriesPerTab;
// The file's group and each value's form: starts|last start (ms since
// 1970, UTC)|weight at the last start|tab|name|path.
extern const QString Group;

struct Key
{
    QString tab;
    QString name;
    QString path;

    static Key of(const QString &tab, const IniStore::Entry &entry) { return {tab, entry.name, entry.path}; }
    friend bool operator==(const Key &a, const Key &b)
    {
        return a.tab == b.tab && a.name == b.name && a.path == b.path;
    }
    friend bool operator!=(const Key &a, const Key &b) { return !(a == b); }
};

uint qHash(const Key &key, uint seed = 0);

struct Use
{
    Key key;
    qint64 starts = 0;
    qint64 lastStart = 0; // ms since 1970, UTC
    double weight = 0;    // as it stood at lastStart

    // The weight at `now`; a last start in the future (another PC's clock)
    // counts as made now.
    double weightAt(qint64 now) const;
    // Orders uses by weight, whatever the time: the same order weightAt()
    // gives at any time.
    double rankingKey() const;
};

// "Verlauf.ini" in the working directory.
QString filePath();

// The uses the file holds, in its order; none when it is missing or cannot
// be read (which is told).
QList<Use> read(const QString &file);
// The one use of `key` in `uses`, or nullptr.
const Use *find(const QList<Use> &uses, const Key &key);
// The uses with the latest start first, at most `limit`.
QList<Use> lastStarted(QList<Use> uses, int limit);

// Two records of the same entry as one: the starts added, the weights
// decayed to the later start and added.
Use merged(const Use &a, const Use &b);

// Whether `key` still names an entry: main.ini lists its tab and the tab's
// file, when it can be read, holds an entry of that name and path.
using Exists = std::function<bool(const Key &key)>;
// The Exists of the files as they are now: a use is known gone only when
// main.ini (read fine) no longer lists its tab, or its tab's file (read
// fine) no longer holds it; a file that cannot be read forgets nothing.
Exists existsInFiles(const QString &mainIni);

// Adds a start of `key` at `now` to the file as it is under its lock, and
// forgets, in the same write, the uses `exists` says are gone. Returns
// whether the file holds it. Another launcher writing it is waited for up
// to 5 s; when the file cannot be written (its lock busy that long, a
// read-only medium) the start is not counted, and that is told once.
bool record(const QString &file, const Key &key, qint64 now, const Exists &exists = {});
// Empties the file's history; returns what it held, nothing when it could
// not be written.
std::optional<QList<Use>> clear(const QString &file);
// Puts `uses` back into the file as it is now, merged with what it holds.
bool restore(const QString &file, const QList<Use> &uses);

// Takes over a copy of the file (a sync client's conflict copy, another PC's
// starts): each entry of `copy` is merged into the file as it is, under its
// lock. Both stem from one history, so nothing is counted twice: an entry
// in both keeps the larger count, the later last start and the larger
// weight at that start. Values of the copy that cannot be read are passed
// over without a word. Returns whether the file holds it.
bool mergeCopy(const QString &file, const QString &copy);

} // namespace UseHistory

#endif
