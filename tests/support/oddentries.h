#ifndef ODDENTRIES_H
#define ODDENTRIES_H

#include <QString>

// Things other than a plain file that a hand-edited or hostile folder may
// hold where a file belongs, made the way this system makes them. One source
// file per platform, chosen in CMake.
namespace OddEntries {

enum class Kind {
    SymbolicLink,
    HardLink,   // a second name of a file elsewhere
    NamedPipe,  // in a folder, where opening it waits for a writer
    DeviceNode, // a character device such as the null device
};

// Why `kind` cannot be made here, or an empty string when it can; tests
// that need it skip with this reason.
QString unavailable(Kind kind);

bool makeSymbolicLink(const QString &target, const QString &path);
bool makeHardLink(const QString &existing, const QString &path);
bool makeNamedPipe(const QString &path);
// The test's own null device, so that a fault never touches one of the system's.
bool makeNullDevice(const QString &path);

// Opens a named pipe at `path` from the other side without waiting, which
// lets whoever waits on it go on; -1 when there is none.
int openPipeEnd(const QString &path);
void closePipeEnd(int end);

} // namespace OddEntries

#endif
