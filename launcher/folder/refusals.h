#ifndef REFUSALS_H
#define REFUSALS_H

#include "inistore.h"

#include <QString>

// What the user is told when a change to the tabs or entries cannot be
// made, in German; one text for every place that refuses the same thing,
// the first time or on an undo or a redo.
namespace Refusals {

// A tab that holds MaxEntriesPerTab entries.
QString tabFull();
// One more tab than MaxTabs.
QString tooManyTabs();
QString nameTaken();
QString lastTab();
// The entry or tab the user saw is gone or no longer as shown.
QString entryChanged(const QString &entryName);
QString tabChanged(const QString &tabName);
// main.ini lists a tab of that name (in any letter case) by now.
QString tabNameTaken(const QString &tabName);
// main.ini changed meanwhile, so the tabs are no longer as they were.
QString tabsChanged();
// main.ini lists no tab of that name any more.
QString tabGone(const QString &tabName);
// A backup a step needs is gone or lacks a file.
QString backupGone(const QString &backupFolder);
// A file that a step would make exists by now and is never replaced.
QString fileExists(const QString &file);
// Why a tab takes no changes; empty when it takes them.
QString readOnlyTab(const IniStore::Tab &tab);
// Where the file of a tab lies when that is not the working directory, for its tooltip.
QString fileElsewhere(const QString &file);

} // namespace Refusals

#endif
