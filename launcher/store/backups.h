#ifndef BACKUPS_H
#define BACKUPS_H

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Copies of what closing a tab or "Standard-Tabs" deletes, so a slip can be
// taken back, also after a restart. They live in the working directory's
// folder "Sicherungen", one dated folder per deletion ("2024-05-01
// 12-00-00"; another one in the same second gets " (2)", and so on): the
// deleted tab files under their own names, main.ini as it was, and
// "Sicherung.txt" (written like the INI files) saying what happened and
// which tabs the copy holds. The newest Kept stay, and those Hold() keeps.
//
// The folder follows the rules of the working directory: only regular
// files are read, copied or deleted; a link or anything else in its place
// (also in place of "Sicherungen" itself) is neither followed nor deleted,
// so nothing outside the working directory is ever touched: not a backup's
// folder, not its "Sicherung.txt" and not the copies in it, when any of them
// is a link. A copy larger than the store reads (IniFile::MaxBytes) is never
// copied back. A backup that
// cannot be made whole leaves nothing behind and is told
// (FileNotices::Kind::BackupFailed): the caller then deletes nothing.
// Files only, no widgets.
//
// Thousands of folders in "Sicherungen" (left by hand, or by a sync
// service) cost little: list() reads the descriptions of the newest only,
// and removing the old ones beyond Kept (the rotation) runs on a thread of
// its own, one rotation after the other, after create() has returned.
namespace Backups {

inline constexpr int Kept = 20;
// How many dated folders list() looks into at most, newest first, to find
// the Kept newest backups: folders without a readable description (hand
// made, half deleted) are passed over only this far.
inline constexpr int MaxLookedAt = 5 * Kept;

// A tab as a backup holds it: its name and the name of its file's copy in
// the backup's folder (empty when the tab had no file). Handed to create(),
// `file` is the path of the tab's file in the working directory instead.
struct Tab
{
    QString name;
    QString file;
};

struct Backup
{
    QString folder;  // the dated folder, absolute
    QDateTime time;  // from the folder's name
    QString reason;  // what happened, as the user is told
    QList<Tab> tabs; // in the order they were shown
};

// "Sicherungen" in the working directory.
QString rootFolder();

// Copies the files of `tabs` that exist, `otherFiles` (other files the
// deletion takes, in the working directory) and main.ini into a new dated
// folder, with the description naming `reason` and the tabs, then starts the
// rotation that keeps the newest Kept. Returns the new folder, or an empty string when any of it
// failed; nothing of it is left then, and a notice says what failed.
QString create(const QString &reason, const QList<Tab> &tabs, const QStringList &otherFiles = {});

// The newest Kept backups, newest first: dated folders (no links) with a
// readable description that is no link, found among the MaxLookedAt newest
// dated folders (by their names, without opening the others). Tabs whose
// names are no usable tab names, or whose files are named with a folder,
// are left out. Any thread; it may take long, so not on the window's.
QList<Backup> list();
// The backup in `folder`, if it is one.
std::optional<Backup> read(const QString &folder);
// The copy of main.ini in a backup's folder.
QString mainIniCopy(const QString &folder);
// The copy of the file `name` in a backup's folder, when it is a regular
// file there (not a link); else empty.
QString copyIn(const QString &folder, const QString &name);

// The names of the tab files a backup holds: its regular ".ini" files but
// main.ini.
QStringList tabFileCopies(const QString &folder);

// Copies `copy` (a regular file of a backup) to `target`, which must not
// exist yet: an existing file is never replaced. A copy larger than
// IniFile::MaxBytes is not copied (its size is looked at first, and the
// copying stops should it grow meanwhile). On failure nothing is left at
// `target` and a notice names it (the copy, when it is too large).
bool copyBack(const QString &copy, const QString &target);

// Moves a file of the working directory (a regular file directly in it,
// not a link) into the backups' folder under its own name, or with " (2)",
// " (3)", … before its extension when that is taken; nothing there is ever
// replaced, and the file is never copied and deleted. Returns where it went;
// empty when it could not be moved, which a BackupFailed notice tells. Such
// files stand beside the dated folders and are never pruned.
QString keepAside(const QString &file);

// A backup that a step of this run's history may still take back is kept
// however old it gets; release() lets it go again. Counted, any thread.
void hold(const QString &folder);
void release(const QString &folder);

// Waits until the rotations started so far have ended. The program's end
// waits for them, too.
void waitForRotation();

} // namespace Backups

#endif
