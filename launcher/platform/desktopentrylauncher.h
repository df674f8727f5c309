#ifndef DESKTOPENTRYLAUNCHER_H
#define DESKTOPENTRYLAUNCHER_H

#include <QString>

#include <memory>

class DesktopEntry;

// Launching a desktop entry the way the desktop does, through GIO: its Exec
// line with the field codes taken out (no files are passed), in its Path,
// in a terminal when it says Terminal=true. GIO parses the line and starts
// the program itself; no shell of ours is involved.
namespace DesktopEntryLauncher {

// Starts the entry at `path` without waiting. An entry without a Path runs
// in the user's home folder, as a program started from the desktop would.
// Returns whether the program was started; a Terminal=true entry where no
// terminal program is installed is not.
bool launch(const QString &path);

// Empty when GIO can launch the entry, else a German message why not: the
// program it names (Exec, TryExec) is not installed or its Exec line cannot
// be parsed.
QString refusal(const QString &path);

// The same judgement for many entries already read, as when the system's
// programs are listed: by the keys GIO decides by (Type, TryExec, the
// program of Exec) and GIO's rules for finding a program along PATH, each
// program looked for once for all the entries that name it. One judge may
// be asked from several threads at once.
class Judge
{
public:
    Judge();
    ~Judge();
    Judge(const Judge &) = delete;
    Judge &operator=(const Judge &) = delete;

    QString refusal(const QString &path, const DesktopEntry &entry);

private:
    struct Folders;
    std::unique_ptr<Folders> m_folders;
};

} // namespace DesktopEntryLauncher

#endif
