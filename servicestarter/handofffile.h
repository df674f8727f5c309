#ifndef HANDOFFFILE_H
#define HANDOFFFILE_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QFile;

// The file operations on the hand-off that must not follow a link or wait on
// what stands in place of the file. The service starter runs with an
// administrator's rights on Windows: a link put where its file belongs would
// let anyone who can write the folder have it read, empty or delete a file
// elsewhere. One source file per platform, chosen in CMake.
namespace HandoffFile {

enum class Kind {
    Missing,
    Regular, // a plain file, not a link
    Link,    // a symbolic link, junction or other reparse point
    Other,   // a folder, pipe, device or anything else
};

// What stands at `path`: the entry itself, never what a link points to.
Kind kindOf(const QString &path);

struct Contents
{
    QByteArray bytes;    // at most the limit asked for
    bool complete;       // false when the file held more than that
    QDateTime modified;
};

// Reads a regular file that has this one name, opened without following a
// link and without waiting: anything else, a file with a second name
// elsewhere included, yields nothing.
std::optional<Contents> read(const QString &path, qint64 limit);

// Removes the entry itself: a link goes, never what it points to. A folder
// is not removed.
bool remove(const QString &path);

// Empties a regular file of one name, opened without following a link.
bool truncate(const QString &path);

// Puts `source` in the place of `target` in one step, replacing what stands
// there (a link is replaced, not followed).
bool replace(const QString &source, const QString &target);

// Forces what was written to `file` onto the disk, so that a full disk shows
// now and not after the file has been put in place.
bool syncToDisk(QFile &file);

} // namespace HandoffFile

#endif
