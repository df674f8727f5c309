#ifndef LAUNCHERSETTINGS_H
#define LAUNCHERSETTINGS_H

#include <QString>

// The user's choices of "Einstellungen …", kept in main.ini's group
// [Einstellungen] beside the tabs; the resets of the tabs and of the size
// leave that group alone.
struct LauncherSettings
{
    // The global key in Qt's portable form ("Ctrl+Alt+Space"); empty: none.
    QString globalKey = defaultGlobalKey();
    // "Symbol im Infobereich anzeigen"
    bool trayIcon = true;
    // "Beim Schließen im Infobereich weiterlaufen": off, closing ends the
    // program.
    bool closeToTray = false;
    // "Nach dem Starten aus der Suche ausblenden", for a window the key called.
    bool hideAfterSearchStart = true;

    static QString defaultGlobalKey();
    bool operator==(const LauncherSettings &other) const;
    bool operator!=(const LauncherSettings &other) const { return !(*this == other); }
};

namespace IniStore {

// The group in main.ini.
extern const QString SettingsGroup;

// The settings main.ini holds. A missing value is its default; a value that
// cannot be read (a key Qt cannot name, a "vielleicht" for a switch) is its
// default too, and a DamagedSetting notice naming it is queued once.
LauncherSettings launcherSettings(const QString &mainIni);
// Writes every value of the group; the rest of main.ini stays as it is.
bool writeLauncherSettings(const QString &mainIni, const LauncherSettings &settings);

// The global key the user was last told could not be taken in this folder
// (Qt's portable form), so that it is told once, not at every start; empty
// when none was.
QString keyFailureTold(const QString &mainIni);
bool setKeyFailureTold(const QString &mainIni, const QString &key);

} // namespace IniStore

#endif
