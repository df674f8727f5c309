#ifndef HANDOFF_H
#define HANDOFF_H

#include <QString>
#include <QStringList>

// The hand-off file "Virivuz.txt" through which the launcher passes service
// names to the service starter. Both sides take a lock file beside it, so a
// second hand-off that arrives before the first has been read is appended to
// it instead of replacing it, and every name is read exactly once. The lock
// is the file "Virivuz.txt.lock" in the same folder.
namespace Handoff {

QString handoffPath(const QString &directory);

// Appends one line per name (a line end after each) under the lock.
// Returns whether the file could be written.
bool appendNames(const QString &directory, const QStringList &names);

// Reads every line (byte-order marks honoured, every CR dropped, a final line
// end makes no extra line, nothing trimmed) and deletes the file, under the
// lock. A missing or unreadable file yields no names.
QStringList takeNames(const QString &directory);

} // namespace Handoff

#endif
