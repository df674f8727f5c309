#ifndef SESSIONSTART_H
#define SESSIONSTART_H

#include <QString>
#include <QStringList>

// "Beim Anmelden starten": one entry per working directory where the
// desktop looks at log-in (Linux: a desktop entry in $XDG_CONFIG_HOME/
// autostart; Windows: a value in the user's Run key). The entry starts this
// launcher's file in this folder, with TrayOption when it is to start in
// the notification area. An entry for the folder that starts another copy
// of the launcher is never changed or removed.
namespace SessionStart {

// Started with it, the launcher stays in the notification area where there
// is one, and shows its window otherwise.
constexpr const char *TrayOption = "--tray";
// The folder to work in; the Run key gives a program no folder of its own.
constexpr const char *FolderOption = "--working-folder";

struct Launcher
{
    QString program;         // the launcher's own file
    QString folder;          // its working directory
    bool dataFolder = false; // the folder is the data folder of the menu entry
};

struct State
{
    bool on = false;       // this launcher starts at log-in in this folder
    bool trayOnly = false; // ... in the notification area
    // Where an entry for this folder starts another copy of the launcher:
    // that copy's file. The entry is left alone.
    QString otherProgram;
};

State state(const Launcher &launcher);
// Writes the entry (on) or removes it (off). Returns an empty string, or a
// German message saying why not.
QString set(const Launcher &launcher, bool on, bool trayOnly);

// The entry's name: the same folder gives the same name, also after an
// update of the launcher. (The platform's half adds its file ending.)
QString entryName(const QString &folder);
// The arguments after the program, in the order the entry passes them.
QStringList arguments(const Launcher &launcher, bool trayOnly);
// Whether `program` is the launcher's own file, as the system compares paths.
bool sameProgram(const QString &program, const QString &launcherProgram);

} // namespace SessionStart

#endif
