#ifndef PROGRAMCATALOG_H
#define PROGRAMCATALOG_H

#include "volumeprober.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// The programs the system itself lists for its users, grouped as the system
// groups them, for taking many of them over at once. Listing reads the
// system's own folders and nothing else; what is listed can become an entry
// as it is.
//
// Linux: the desktop entries of the applications folders, as the menus of
// the desktops show them. Each entry is known by its desktop file id (its
// path below the applications folder, "/" replaced by "-"); the first
// folder that holds an id hides the same id in the folders after it, also
// when its entry is hidden or damaged. Left out are the entries a drop
// refuses (damaged, hidden, NoDisplay, not an application, program not
// installed). Groups follow the first main category an entry names
// (AudioVideo, Audio and Video are one), the others go to "Sonstige".
//
// Windows: the shortcuts (".lnk") of the Start menu's program folders, the
// user's and all users'. A shortcut directly in such a folder goes to the
// group "Startmenü", one below a subfolder to the group of its first
// subfolder; the same subfolder in both folders is one group, and the same
// shortcut path in both is listed once, the user's. The shell reads each
// shortcut for its target and icon; the target is looked up without ever
// waiting for a slow network share.
//
// Hostile folders are safe: only regular files are read (never a pipe or a
// device), linked folders are entered once however they loop, folders
// deeper than MaxDepth are not entered, and the desktop entry reader refuses
// huge files unread. A listing is bounded: it reads at most MaxFiles
// program files and looks at most at MaxNames names in the folders, then
// stops and says that it was cut, so a hundred thousand entries take no
// more memory and time than five thousand.
namespace ProgramCatalog {

// How deep below a root folder shortcuts and entries are looked for.
constexpr int MaxDepth = 8;
// How many program files one listing reads at most.
constexpr int MaxFiles = 5000;
// How many names in the folders one listing looks at at most.
constexpr int MaxNames = 20 * MaxFiles;

struct Program
{
    // The name to show and to give the entry; never empty, never holds "|".
    QString name;
    // What an entry stores: the desktop entry file or the shortcut file.
    QString path;
    // Whether its program is there. Linux lists present programs only. On
    // Windows: Present, Gone (its folder is there, the file is not),
    // Unreachable (no such drive or folder) or Unknown (on a share that did
    // not answer at once). A shortcut that names no file (one that Windows
    // Installer completes when it starts, or a shell item) counts as present.
    ProgramReach reach = ProgramReach::Present;
    // What its icon is made from. Linux: the Icon key, a name in the icon
    // theme or a picture file; empty when the entry names none. Windows: the
    // file whose icon resource `iconIndex` is the icon (the shortcut's icon
    // location, else its target), empty when the shortcut names neither.
    QString icon;
    int iconIndex = 0;
};

struct Group
{
    // German, as the user sees it.
    QString name;
    // In the order of their names (German collation, letter case ignored).
    QList<Program> programs;
};

// The folders the system lists its programs from, in the order in which the
// first hides the others. Linux: $XDG_DATA_HOME/applications (default
// ~/.local/share/applications), then the applications folder of each
// $XDG_DATA_DIRS entry (default /usr/local/share:/usr/share). Windows: the
// user's Start menu programs folder, then all users'.
QStringList systemFolders();

// What a listing has done so far, for a dialog to show while it goes on:
// written by the listing's threads, read by any.
struct Progress
{
    std::atomic<int> read{0}; // program files read
};

struct Listing
{
    QList<Group> groups;
    // There were more program files than it read (see MaxFiles).
    bool cut = false;
};

// The programs of `folders`, searched as systemFolders() are, reading at
// most `maxFiles` program files. Groups that hold no program are left out.
// Linux gives the groups in the order of their names, "Sonstige" last;
// Windows "Startmenü" first, then the subfolders in the order of their
// names. Any thread; `progress`, when given, counts the files read.
Listing read(const QStringList &folders, Progress *progress = nullptr, int maxFiles = MaxFiles);

// read(systemFolders(), progress).
Listing read(Progress *progress = nullptr);

// The groups of read(folders) and read().
QList<Group> list(const QStringList &folders);
QList<Group> list();

} // namespace ProgramCatalog

#endif
