#ifndef INISTORE_H
#define INISTORE_H

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The launcher's INI files in one place: main.ini (the tabs in order, the
// file of each tab, the window size) and the tab files (keys, the four entry
// fields and the operations that keep positions 1..N without gaps). Every
// function takes the file it works on, opens it, does its work and releases
// it; nothing is cached. Everything here works on files only, so it runs on
// any thread and without widgets.
//
// Positions count the entries (or tabs) in the order the file's keys give:
// keys of digits by their value, then any other key in file order, so a file
// edited by hand ("1", "2", "10"; a gap; "00") reads as the user sees it.
// Whatever a function writes uses the launcher's own keys 01..N. Writers
// return whether the file now holds the change; when it does not, they have
// queued a FileNotices notice naming the file. Files that are no regular
// files are neither read nor written (see IniFile).
namespace IniStore {

// One program entry, stored as name|path|services|companions. It is the
// same entry as another while all four fields are the same, however the
// file spells it (a hand-edited value may lack the last fields).
struct Entry
{
    QString name;
    QString path;
    QString services;   // service names separated by "?"
    QString companions; // companion program paths separated by "?"

    friend bool operator==(const Entry &a, const Entry &b)
    {
        return a.name == b.name && a.path == b.path && a.services == b.services && a.companions == b.companions;
    }
    friend bool operator!=(const Entry &a, const Entry &b) { return !(a == b); }
};

// One tab as main.ini lists it, with the file it is (see tabs()).
struct Tab
{
    // Why a tab takes no changes.
    enum class Reason {
        None,
        UnusableName,  // its name is no safe file name (see TabNames); shown without entries
        NotRegular,    // its file is a folder, pipe, device or a link to nowhere; shown without entries
        TooLarge,      // its file is larger than IniFile::MaxBytes; shown without entries
        Unreadable,    // its file cannot be read (rights, a read error); shown without entries
        KeptElsewhere, // its file lies outside the working directory: shown and started, never written
    };

    QString name;
    // The file the tab is; empty only for a name that is no file name.
    QString file;
    bool readOnly = false; // reason != None
    Reason reason = Reason::None;

    // Whether its entries are read and shown (its file may not exist yet).
    bool showsEntries() const { return reason == Reason::None || reason == Reason::KeptElsewhere; }
};

// The four fields of an entry are joined by FieldSeparator; the services
// and companions are each a list joined by ListSeparator.
inline constexpr QChar FieldSeparator = u'|';
inline constexpr QChar ListSeparator = u'?';

// At most this many tabs of main.ini and entries of a tab are shown; the
// rest stay in the files, and every writer keeps them.
inline constexpr int MaxEntriesPerTab = 50;
inline constexpr int MaxTabs = 30;

// "01".."09" for 1..9, the plain number from 10 on.
QString entryKey(int position);

// Splits at every "|" with empty parts kept; fields the text lacks stay empty.
Entry splitEntry(const QString &value);
QString joinEntry(const Entry &entry);
QString joinEntry(const QString &name, const QString &path, const QString &services,
                  const QString &companions);

// The parts of a services or companions field; none for an empty field.
QStringList splitList(const QString &field);
QString joinList(const QStringList &parts);

// The absolute folder that holds main.ini and the tab files: the one set
// here, else the current folder at the first call, kept from then on. A
// folder that has gone stays the working directory: every save is then
// refused with a FolderGone notice and nothing makes it again. Setting it
// is for the start and for tests; any thread may ask.
void setWorkingDirectory(const QString &folder);
QString workingDirectory();
// Whether the working directory is no folder any more.
bool isWorkingDirectoryGone();
// Returns true, with the FolderGone notice a save would queue, when the
// working directory has gone: for changes that would read the files first
// (an edit, a new tab's name) and refuse at once instead.
bool refuseIfFolderGone();
QString mainIniPath();
// The file a tab of that name has by default: "<name>.ini" in the working directory.
QString tabFilePath(const QString &tabName);

// Which file a tab is: the one answer every user of a tab gets, through
// tabs(), tab() and the writers below. `stored` is the tab's Path value
// (empty when main.ini has none), `folder` the folder of main.ini. In
// this order:
// - `stored` names a file that exists and `folder` holds no file of that
//   file name: that file (a tab file kept elsewhere on purpose, which is
//   read but never written: `keptElsewhere` is set);
// - otherwise the file of that file name in `folder` (the folder moved, or
//   was copied, and Path still names the old place), or "<name>.ini" there
//   when main.ini names none or a file name no tab file can have (main.ini,
//   not ending in ".ini", a reserved name).
// Empty for a tab name that is no file name.
QString resolveTabFile(const QString &folder, const QString &tabName, const QString &stored,
                       bool *keptElsewhere = nullptr);

// --- main.ini ---------------------------------------------------------------

// The twelve tabs of a first start, in display order.
QStringList defaultTabNames();
// Writes TabControl (all twelve) and then Path for the default tabs.
bool writeDefaultTabs(const QString &mainIni);
// Writes the default tabs unless something (even a link to nowhere) stands
// at the path. Never waits: while another launcher holds the lock, it leaves
// the file alone. Returns whether it wrote; when it could not, a
// DefaultsNotKept notice is queued.
bool ensureMainIni(const QString &mainIni);
// Empties main.ini and writes the default tabs, as the reset leaves it; the
// settings (LauncherSettings) stay.
bool resetMainIni(const QString &mainIni);

// Every value of TabControl in position order, shown or not.
QStringList tabNames(const QString &mainIni);
// The first MaxTabs tabs in position order, each with the file it is
// (resolveTabFile of its Path); when main.ini lists more, a TooManyTabs
// notice is queued. A tab is read-only when its name is no safe file name
// (an UnusableTabName notice), its file cannot be read (its notice is
// queued now) or lies outside the working directory. Reading writes nothing.
QList<Tab> tabs(const QString &mainIni);
// The tab of that name (exactly as listed) as main.ini lists it now, with
// the file it is; nothing when main.ini lists no such tab.
std::optional<Tab> tab(const QString &mainIni, const QString &name);
// The tabs to show: those of main.ini, or the default tabs while there is no
// readable main.ini (missing, or not readable, which is told).
QList<Tab> shownTabs(const QString &mainIni);
// Every value of Path, however many keys a hand-edited file has.
QStringList tabFiles(const QString &mainIni);
// The files the start-up pruning may rewrite: the files of the shown tabs
// that are tab files of main.ini's folder and not read-only, once per file
// however many tabs name it or however it is spelt (compared after links),
// and only regular files.
QStringList prunableTabFiles(const QString &mainIni);
// The same of `stored`, the tabs() of main.ini read a moment ago.
QStringList prunableTabFiles(const QString &mainIni, const QList<Tab> &stored);

// Every change to a tab or entry the user saw is made on the file as it is
// now, under its lock, and only when the tab or entry is still what the user
// saw; what others wrote in between stays.
//
// Whatever writes main.ini also writes each Path value that names another
// file than the one its tab is (the folder moved, or was copied) as that
// file; only a writer does, never a reading.
enum class Outcome {
    Done,     // the file holds the change
    Changed,  // the tab or entry is gone or no longer as shown: nothing written
    NotSaved, // it could not be written; a FileNotices notice says why
};

// Adds `name` after the last tab with its tab file. Changed when main.ini
// lists that name (in any letter case) by now.
Outcome addTab(const QString &mainIni, const QString &name);
// Adds the tabs `names`, each with its tab file, at `position` of the tabs
// main.ini lists now (past the end: after the last) in one write. Changed
// when main.ini lists one of the names (in any letter case) by now.
Outcome insertTabs(const QString &mainIni, int position, const QStringList &names);
// The same for one tab whose Path is `file` (its own file of the working
// directory, or a file kept elsewhere).
Outcome insertTab(const QString &mainIni, int position, const QString &name, const QString &file);
// The tab `oldName` gets `newName`; oldName's Path goes, newName's comes,
// naming `newFile`. Changed when there is no tab `oldName` any more, or one
// `newName` by now.
Outcome renameTab(const QString &mainIni, const QString &oldName, const QString &newName, const QString &newFile);
// The file a tab that is `file` has after it is renamed from `oldName` to
// `newName`: a file named after the tab ("<oldName>.ini" in the working
// directory) takes the new name; any other file stays the tab's file.
QString renamedTabFile(const QString &file, const QString &oldName, const QString &newName);
// Removes the tab `name` and its Path; the tabs after it move up.
Outcome removeTab(const QString &mainIni, const QString &name);
// Removes the tabs `names` and their Path keys in one write; Changed, and
// nothing written, when main.ini no longer lists one of them.
Outcome removeTabs(const QString &mainIni, const QStringList &names);
// The tabs of `shownOrder` take that order among the places they hold in
// main.ini; tabs it does not name (added elsewhere, or not shown) keep
// theirs, and names main.ini no longer lists are passed over.
Outcome writeTabOrder(const QString &mainIni, const QStringList &shownOrder);

// Takes back a reset to the default tabs: main.ini lists the tabs of
// `former` (a copy of main.ini as it was before the reset) in their order
// with their Path values, then the tabs it lists now that are neither
// default tabs nor former ones (added since, by anyone), with theirs; the
// default tabs go unless they were former ones too. Groups of `former` that
// main.ini lacks now (the reset emptied them) come back with their keys;
// groups written since stay as they are. Changed, and nothing written, when
// `former` cannot be read or a tab added since has a former tab's name (in
// any letter case).
Outcome restoreFormerTabs(const QString &mainIni, const QString &former);

// The tabs another main.ini lists (a sync client's conflict copy of it in
// main.ini's folder), in its order, each with the file it is by its Path
// value as resolveTabFile() finds it there; a file that lies elsewhere is
// not taken, the tab then has its own file. Tabs whose names are no file
// names are left out. Nothing is told about the copy.
QList<Tab> tabsOfCopy(const QString &copy);
// Takes over the tabs of `copy` (tabsOfCopy) that main.ini does not list
// (in any letter case), in one write: each after the tab that precedes it
// in `copy` when main.ini lists that one (the first of `copy` first), else
// after the last tab, with its file, while there are fewer than MaxTabs
// tabs. Returns the names added; none when there was nothing to add or it
// could not be stored. removeTabs() takes them back.
QStringList mergeTabs(const QString &mainIni, const QList<Tab> &copy);

// The stored window size; a missing or non-numeric value reads as 0.
QSize windowSize(const QString &mainIni);
// What the window starts with, from one reading of main.ini: tabs() and
// windowSize().
struct StartView
{
    QList<Tab> tabs;
    QSize windowSize;
};
StartView startView(const QString &mainIni);
bool writeWindowSize(const QString &mainIni, const QSize &size);

// The files a reset to the default tabs deletes: every Path value, the
// files the tabs of main.ini are, `shownFiles` (the files of the tabs on
// screen) and the files of the default tabs, but only ".ini" files directly
// in main.ini's folder, never main.ini itself and never anything that is no
// regular file.
QStringList resettableTabFiles(const QString &mainIni, const QStringList &shownFiles);

// --- tab files --------------------------------------------------------------

// Moves a tab file to `to`; only a regular file that is a writable tab file
// (isWritableTabFile) moves, and only to another writable tab file that does
// not exist. Returns whether the file was moved.
bool moveTabFile(const QString &from, const QString &to);
// Deletes a tab file; only a regular file that is a writable tab file goes
// (a file kept elsewhere never does). Returns whether a file went.
bool removeTabFile(const QString &tabFile);

// Tab files are written only when they are tab files of the working
// directory: a usable tab name + ".ini" directly in it.
bool isWritableTabFile(const QString &tabFile);

// The values of a tab file's group "Tab" in position order, all of them,
// as the file holds them.
QStringList entryValues(const QString &tabFile);
// The same as entries.
QList<Entry> entries(const QString &tabFile);
// The entries a tab shows: the first MaxEntriesPerTab; when the file holds
// more, a TooManyEntries notice is queued.
QList<Entry> shownEntries(const QString &tabFile);
// A digest of every entry a tab file holds, in order: the same while the
// file holds the same entries, however its keys are written.
QByteArray entriesDigest(const QString &tabFile);
// An entry as the user saw it: the position it had when its tab was read
// and the entry itself. It is the same entry while a file holds it: at that
// position if it is still there, else the first one that does.
struct ShownEntry
{
    int position = 0;
    Entry entry;
};

// Where the entry stands in the entries now (1-based), 0 when none is it.
int positionOf(const QList<Entry> &entries, const ShownEntry &entry);
// Where the entry stands in the file now, 0 when it is gone or changed.
int positionOf(const QString &tabFile, const ShownEntry &entry);
// Adds the entry after the last one the file holds and returns its
// position, or 0 when it could not be stored.
int appendEntry(const QString &tabFile, const Entry &entry);
// Adds the entry at `position` of the file as it is now (past the end: at
// the end), moving the ones from there on; returns its position, or 0. A
// file that holds MaxEntriesPerTab entries by now (another launcher added
// some) takes none.
int insertEntry(const QString &tabFile, int position, const Entry &entry);
// Adds `entries` after the last entry the file holds, in order, in one
// write under its lock, while the file holds fewer than MaxEntriesPerTab
// entries. An entry the file holds by now (another launcher added it
// meanwhile) is not added a second time. Returns the entries added; none
// when nothing could be stored.
QList<Entry> appendEntries(const QString &tabFile, const QList<Entry> &entries);
// Takes over what a copy of the tab's file holds (a sync client's conflict
// copy): adds, in one write under the file's lock, each of `copy` the file
// does not hold, after the entry that precedes it in `copy` when the file
// holds that one (the first of `copy` first), else after the last entry,
// while the file holds fewer than MaxEntriesPerTab entries. Returns the
// entries added; none when there was nothing to add or it could not be
// stored. removeAppendedEntries() takes them back.
QList<Entry> mergeEntries(const QString &tabFile, const QList<Entry> &copy);
// Takes appended entries back: removes, in one write under the file's lock,
// the last entry of each of `entries` the file holds. Returns the entries
// removed; none when the file holds none of them or could not be written.
QList<Entry> removeAppendedEntries(const QString &tabFile, const QList<Entry> &entries);
// An entry as it stood when it left its file: its position, the entry and
// the entries beside it then (none where it had no neighbour). Undoing the
// removal puts it back by these.
struct RemovedEntry
{
    int position = 0;
    Entry entry;
    std::optional<Entry> before;
    std::optional<Entry> after;
};
// Removes the entry; `removed`, when given, learns where it stood and what
// stood beside it.
Outcome removeEntry(const QString &tabFile, const ShownEntry &entry, RemovedEntry *removed = nullptr);
// What came of putting an entry back.
enum class PutBack {
    Done,
    Full,      // the file holds MaxEntriesPerTab entries by now
    NameTaken, // it holds an entry of that name (in any letter case) by now
    NotSaved,  // it could not be written; a FileNotices notice says why
};
// Puts a removed entry back into the file as it is now: where it stood
// while that place still means what it meant, that is between its old
// neighbours while they still stand side by side (first, for the first
// entry, while the one after it is still first); else after the last entry.
// `position`, when given, learns where it went.
PutBack putBackEntry(const QString &tabFile, const RemovedEntry &entry, int *position = nullptr);
// Replaces the entry with `replacement` where it stands.
Outcome replaceEntry(const QString &tabFile, const ShownEntry &entry, const Entry &replacement);
// Replaces the entry with `replacement` and moves it to `newPosition` of
// the file as it is then, moving the ones between by one.
Outcome placeEntry(const QString &tabFile, const ShownEntry &entry, int newPosition, const Entry &replacement);

// Whether the program of an entry is really gone, given its path field.
using ProgramGone = std::function<bool(const QString &path)>;
// Removes every shown entry whose program `isGone` says is gone, then
// renumbers. `isGone` is asked before the file is locked, so a slow answer
// holds up no other launcher. Never waits for the lock: a file another
// launcher is saving is left as it is. A file that loses nothing is not
// written. Returns whether anything went.
bool pruneMissingPrograms(const QString &tabFile, const ProgramGone &isGone);
// The same, saying what went, in file order: each with the entry that
// stood before it and the next one that stayed, so putting them back first
// to last (putBackEntry) puts each where it stood. `beforeWrite`, when
// given, runs under the lock once it is known that something goes (to keep
// a backup); when it returns false nothing is written.
QList<RemovedEntry> pruneMissingEntries(const QString &tabFile, const ProgramGone &isGone,
                                        const std::function<bool()> &beforeWrite = {});

} // namespace IniStore

Q_DECLARE_METATYPE(IniStore::Entry)

#endif
