#ifndef HANDOFF_H
#define HANDOFF_H

#include "serviceoutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// The hand-off file "Virivuz.txt" through which the launcher passes service
// names to the service starter. Both sides take a lock file beside it,
// "Virivuz.txt.lock", so a second hand-off that arrives before the first has
// been read is added to it instead of replacing it, and every name is read
// exactly once.
//
// Neither side follows a link or reparse point in place of the file or its
// lock, or waits on a pipe there: the starter runs with more rights than
// whoever may write the folder. A link is removed (the link itself, never its
// target); anything else that is no regular file is left alone and refused.
namespace Handoff {

// The most the starter reads: what lies beyond is refused, never requested.
inline constexpr qint64 MaxBytes = 1024 * 1024;
inline constexpr int MaxNames = 10000;
// Names still unread after this long belong to a starter that never came;
// the next hand-off drops them instead of having them requested much later.
inline constexpr int UnreadLifetimeSeconds = 60;

QString handoffPath(const QString &directory);

// Adds one line per name (a line end after each) to the unread names, under
// the lock. The new content goes to a temporary file in the folder that is
// renamed into place, so the file holds all of it or none of it. Returns
// whether the names are in the file; false also when they would pass the
// limits above.
bool appendNames(const QString &directory, const QStringList &names);

// Takes back names that appendNames() handed off when their starter could
// not be started: removes that block of lines, under the lock. Returns
// whether the file no longer holds them (a starter that has read them
// meanwhile counts as taken).
bool takeBack(const QString &directory, const QStringList &names);

// Reads the lines (byte-order marks honoured, every CR dropped, a final line
// end makes no extra line, nothing trimmed) and deletes the file, under the
// lock. At most MaxBytes are read and MaxNames lines taken; the rest is
// dropped with the file. A missing or odd file yields no names.
QStringList takeNames(const QString &directory);

// The answer the starter leaves for the launcher: one record per name it
// took, in "Virivuz-Ergebnis.txt" beside the hand-off file, under a lock of
// its own. Records of several runs stand together until the launcher that
// handed a name off takes its record; records older than ResultLifetimeSeconds
// belong to a launcher that is no longer waiting and are dropped whenever
// the file is written.
struct ServiceResult
{
    QString name;
    ServiceOutcome outcome;
    qint64 time = 0; // when the starter asked, in milliseconds since 1970 (UTC)
};

inline constexpr int ResultLifetimeSeconds = 600;
// What the system says is kept up to this length; the rest is cut.
inline constexpr int MaxDetailLength = 400;

QString resultPath(const QString &directory);

// Adds the records to those still waiting, writing the file whole. Returns
// whether they are in the file.
bool appendResults(const QString &directory, const QList<ServiceResult> &results);

// Takes out the records of `names` made at `since` or later: one per
// occurrence of a name, the first made first. Waits for the lock no longer
// than `lockWaitMs`; when it is busy nothing is taken (try again later).
// Damaged lines are passed over and dropped with the next write; at most
// MaxBytes are read.
QList<ServiceResult> takeResults(const QString &directory, const QStringList &names, qint64 since,
                                 int lockWaitMs = 0);

} // namespace Handoff

#endif
