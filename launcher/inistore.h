#ifndef INISTORE_H
#define INISTORE_H

#include <QString>
#include <QStringList>

// The launcher's INI rules in one place: keys, the four entry fields and the
// operations that keep a tab file's positions 1..N without gaps. Everything
// here works on files only, so it runs on any thread and without widgets.
namespace IniStore {

// One program entry: name|path|services|companions.
struct Entry
{
    QString name;
    QString path;
    QString services;   // service names separated by "?"
    QString companions; // companion program paths separated by "?"
};

inline constexpr int MaxEntriesPerTab = 50;
inline constexpr int MaxTabs = 30;

// "01".."09" for 1..9, the plain number from 10 on.
QString entryKey(int position);

// Splits at every "|" with empty parts kept; fields the text lacks stay empty.
Entry splitEntry(const QString &value);
QString joinEntry(const Entry &entry);
QString joinEntry(const QString &name, const QString &path, const QString &services,
                  const QString &companions);

QString workingDirectory();
QString mainIniPath();
QString tabFilePath(const QString &tabName);

// The twelve tabs of a first start, in display order.
QStringList defaultTabNames();
// Writes TabControl (all twelve) and then Path for the default tabs.
void writeDefaultTabs(const QString &mainIni);

// Values of TabControl in position order.
QStringList tabNames(const QString &mainIni);

// Entries of a tab file's group "Tab" in position order.
QStringList entryValues(const QString &tabFile);
QString entryValue(const QString &tabFile, int position);
void writeEntry(const QString &tabFile, int position, const QString &value);

void removeEntry(const QString &tabFile, int position);
void renumberEntries(const QString &tabFile);
// Writes the entry at newPosition and shifts the entries between it and
// fromPosition by one, so no position is lost or doubled.
void placeEntry(const QString &tabFile, int newPosition, int fromPosition, const QString &value);
// Removes every entry whose program file is gone, then renumbers. A file in
// which every program exists is not written. Returns whether anything went.
bool pruneMissingPrograms(const QString &tabFile);

} // namespace IniStore

#endif
