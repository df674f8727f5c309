#ifndef INISTORE_H
#define INISTORE_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The launcher's INI files in one place: main.ini (the tabs in order, the
// file of each tab, the window size) and the tab files (keys, the four entry
// fields and the operations that keep positions 1..N without gaps). Every
// function takes the file it works on, opens it, does its work and releases
// it; nothing is cached. Everything here works on files only, so it runs on
// any thread and without widgets.
namespace IniStore {

// One program entry: name|path|services|companions.
struct Entry
{
    QString name;
    QString path;
    QString services;   // service names separated by "?"
    QString companions; // companion program paths separated by "?"
};

// One tab as main.ini lists it.
struct Tab
{
    QString name;
    QString file; // its Path value; empty when main.ini names none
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

// --- main.ini ---------------------------------------------------------------

// The twelve tabs of a first start, in display order.
QStringList defaultTabNames();
// Writes TabControl (all twelve) and then Path for the default tabs.
void writeDefaultTabs(const QString &mainIni);
// Writes the default tabs unless the file exists. Returns whether it wrote.
bool ensureMainIni(const QString &mainIni);
// Empties main.ini and writes the default tabs, as the reset leaves it.
void resetMainIni(const QString &mainIni);

// Values of TabControl in position order.
QStringList tabNames(const QString &mainIni);
// The tabs in position order, each with its file from Path.
QList<Tab> tabs(const QString &mainIni);
// Every value of Path, however many keys a hand-edited file has.
QStringList tabFiles(const QString &mainIni);

// Lists `name` at `position` (1-based) with its tab file.
void addTab(const QString &mainIni, int position, const QString &name);
// The tab at `position` gets `newName`; oldName's Path goes, newName's comes.
void renameTab(const QString &mainIni, int position, const QString &oldName, const QString &newName);
// Removes the tab at `position` and its Path and returns its name (empty
// when there was none). The positions after it keep their gap until
// renumberTabs().
QString removeTab(const QString &mainIni, int position);
// Gives the tabs the positions 1..N in their present order.
void renumberTabs(const QString &mainIni);
// Stores `names` as the tabs at positions 1..names.size().
void writeTabOrder(const QString &mainIni, const QStringList &names);

// The stored window size; a missing or non-numeric value reads as 0.
QSize windowSize(const QString &mainIni);
void writeWindowSize(const QString &mainIni, const QSize &size);

// The files a reset to the default tabs deletes: every Path value, the tab
// files of `shownTabs` and of the default tabs, but only ".ini" files
// directly in main.ini's folder and never main.ini itself.
QStringList resettableTabFiles(const QString &mainIni, const QStringList &shownTabs);

// --- tab files --------------------------------------------------------------

// Renames the tab file of a tab; names that are not usable as file names
// move nothing. Returns whether the file was moved.
bool renameTabFile(const QString &oldName, const QString &newName);
// Deletes the tab file of a tab; a name that is not usable as a file name
// deletes nothing. Returns whether a file went.
bool removeTabFile(const QString &tabName);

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
