#ifndef FILENOTICES_H
#define FILENOTICES_H

#include <QList>
#include <QString>

#include <functional>

// What the file layer met that the user must hear about. The store runs on
// pool threads and without widgets, so it only queues notices here; the
// window takes them and tells the user.
namespace FileNotices {

enum class Kind {
    NotRegular,      // exists but is no regular file: neither read nor written
    NotSaved,        // a write did not reach the file
    DefaultsNotKept, // first start: main.ini could not be created
    UnusableTabName, // a name from main.ini that is no safe file name
    Busy,            // another launcher holds the file's lock: the change is dropped
    BeingWritten,    // another program is still writing the file: the change is dropped
    FolderGone,      // the working directory has gone: the change is dropped
    TooLarge,        // larger than the store reads: neither read nor written
    TooLargeToSave,  // the change would make the file larger than the store reads
    Unreadable,      // no right to read it, or a read error: neither read nor written
    TooManyTabs,     // main.ini lists more tabs than are shown
    TooManyEntries,  // a tab file holds more entries than are shown
    DamagedSetting,  // a value of main.ini's [Einstellungen] cannot be read: its default counts
    BackupFailed,    // a file could not be copied into a backup: nothing is deleted
    DamagedHistory,  // Verlauf.ini holds values that cannot be read: they are passed over
    HistoryNotSaved, // Verlauf.ini cannot be written: starts are not counted
};

struct Notice
{
    Kind kind;
    QString subject; // the file (the folder for FolderGone; the tab's name for UnusableTabName;
                     // the file or folder that failed for BackupFailed)
    int count = 0;   // for TooManyTabs and TooManyEntries: how many the file holds
    QString detail;  // for DamagedSetting: the key
};

// Queues a notice, from any thread. What concerns what a file is or holds
// (no regular file, too large, unreadable, too many tabs or entries, an
// unusable tab name) is queued once per run and working directory; a
// dropped change every time.
void add(Kind kind, const QString &subject, int count = 0, const QString &detail = QString());

// Takes every queued notice, oldest first.
QList<Notice> take();

// What the user is told about a notice, in German.
QString message(const Notice &notice);

// Called on the adding thread whenever a notice was queued; empty to stop.
void setListener(std::function<void()> listener);

} // namespace FileNotices

#endif
