#ifndef STOREDPATH_H
#define STOREDPATH_H

#include "volumes.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Paths of programs as the tab files keep them, for a launcher that lives on
// a removable drive together with its programs. Windows gives a stick the
// next free letter each time it is plugged in, and Linux mounts it under
// its label, so an absolute path stored on one computer names nothing on
// the next. Two rules keep such entries working:
//
// - Storing: a program on the same removable drive as the working
//   directory is stored relative to the working directory
//   ("..\Programme\X\X.exe"), which holds wherever the drive appears.
// - Resolving: a relative path counts from the working directory. An
//   absolute path that cannot be reached, while the working directory lies
//   on a removable drive whose same folders hold the program, resolves to
//   that copy, so entries stored before the first rule (or on another
//   computer) follow their drive too.
//
// Neither rule ever writes anything: the stored value stays as it is, and
// only the caller decides to store the result of forStorage(). Neither
// touches a volume that may hang: whether a drive is removable comes from
// the system's tables (Volumes), and resolving looks at files only when the
// working directory's own drive is removable and the stored path's volume
// is no network share or FUSE mount.
//
// Where the launcher needs the real program (starting it, its icon, the
// start-up pruning, companions), it passes the stored path through
// resolve(); where it shows the entry, the stored path stays what the user
// sees and edits, with Resolved::foundOn for the tooltip.
namespace StoredPath {

// What stands at a path.
enum class Presence {
    Missing,
    EmptyFolder, // most often the mount point of a volume that is not there
    Folder,
    File, // anything else that is there
};

// What the rules ask of the system. By default the real one; tests give
// tables of their own. Both are asked with absolute paths written with "/".
struct System
{
    // The volume that holds a path, from the system's tables alone.
    std::function<Volumes::Volume(const QString &path)> volumeOf = Volumes::holding;
    // What stands at a path; asked only where it cannot hang (see above).
    std::function<Presence(const QString &path)> presence = presenceOf;

    // The real file system's answer, asked through quietly().
    static Presence presenceOf(const QString &path);
};

// Runs `look` so that a drive without a medium (an empty card slot) makes it
// fail at once instead of the system asking the user for a disk. Platform
// file.
Presence quietly(const std::function<Presence()> &look);

// How `path` (absolute) is to be stored by a launcher working in
// `workingDirectory`: relative to it, with the platform's separators, when
// both lie on the same removable drive; otherwise `path` unchanged. A path
// that is not absolute is returned unchanged too.
QString forStorage(const QString &path, const QString &workingDirectory, const System &system = System());

struct Resolved
{
    // The program's absolute path, with the platform's separators. The
    // stored path itself, unchanged, where nothing better was found (also
    // when the program is not there at all).
    QString path;
    // When the program was found on the working directory's drive instead
    // of where the stored path points: that drive's root ("F:\") or mount
    // point ("/media/anna/STICK"), for the tooltip. Empty otherwise.
    QString foundOn;

    bool wasMoved() const { return !foundOn.isEmpty(); }
};

// Where the program of a stored path is, for a launcher working in
// `workingDirectory` (absolute):
// - A relative path counts from the working directory.
// - An absolute path stays as it is, unless all of this holds: the working
//   directory lies on a removable drive; the path's volume is another one,
//   and no network share or FUSE mount; the path cannot be reached (its
//   folder is missing or empty: no such drive letter, an empty card slot,
//   a mount point without its volume); and the working directory's drive
//   holds a file at the same folders below its root. Then that file, and
//   foundOn names the drive.
// A path that is neither relative nor absolute ("\x", "C:x") is returned
// unchanged.
Resolved resolve(const QString &stored, const QString &workingDirectory, const System &system = System());
// resolve() of each, the working directory's volume looked up once for all
// (a tab's entries are resolved together).
QVector<Resolved> resolveEach(const QStringList &stored, const QString &workingDirectory,
                              const System &system = System());

// The root of the volume an unreachable absolute `path` ("/" separators)
// was stored on, to find its folders again below another root: on Windows
// its drive ("E:/"; empty for a share); on Linux the mount point of a
// removable volume mounted where it points, else the first folder on its
// way that is missing or empty, where its volume was mounted. Empty when
// there is none. Platform file.
QString absentVolumeRoot(const QString &path, const System &system);

// A form of `path` that is equal for equal paths as the system compares
// file names: "/" separators, cleaned; on Windows letter case ignored.
// Platform file.
QString comparisonKey(const QString &path);
bool samePath(const QString &a, const QString &b);

} // namespace StoredPath

#endif
