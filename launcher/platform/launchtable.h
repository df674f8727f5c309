#ifndef LAUNCHTABLE_H
#define LAUNCHTABLE_H

#include <QString>

// How the launcher starts what an entry names: the platform's half (which
// way each path goes, and where the service starter lies) is one file per
// platform, chosen in launcher/CMakeLists.txt; starting the chosen way is
// shared. A new kind of file gets its row in the platform's methodFor() and,
// if it needs a new way, a Method and its case in start().
namespace LaunchTable {

// What a path is to the entry that is started.
enum class Role {
    Program,        // the entry's own program
    Companion,      // one of its companion programs
    ServiceStarter, // the service starter, after the entry's services are handed off
};

// How a path starts.
enum class Method {
    Process,      // as a process of its own in the folder that holds it, without arguments
    Desktop,      // handed to the desktop, as a double click in the file manager would
    DesktopEntry, // a desktop entry, launched as the desktop's menu launches it
};

// The way `path` starts in `role`. A relative path counts from the working
// directory. Platform file.
Method methodFor(Role role, const QString &path);

// The file name of the service starter. Platform file.
QString serviceStarterName();

// Hands `path` to the desktop, as a double click in the file manager would.
// Where the desktop lets the caller say so, what starts runs in `folder`,
// and when `quiet` a failure shows no message of the desktop's own, as the
// caller tells the user. Returns whether the desktop took it. Platform file.
bool openWithDesktop(const QString &path, const QString &folder, bool quiet);

// The service starter: the one beside the launcher's own program, else the
// one in the working directory; empty when neither folder holds it. An
// installed launcher's working directory is the user's data folder, which is
// not where programs belong. Wherever it lies, it runs in the launcher's
// working directory, where it finds its hand-off file.
QString serviceStarterPath(const QString &workingDirectory);

// Starts `path` in `role` the way methodFor() gives, without waiting for it;
// the service starter runs in the launcher's `workingDirectory`. Returns
// whether it was handed on; an empty path starts nothing.
bool start(Role role, const QString &path, const QString &workingDirectory);

// Whether a path names a shortcut: ".lnk" anywhere in it, in any letter case,
// as stored entries have always been told apart.
bool namesShortcut(const QString &path);

} // namespace LaunchTable

#endif
