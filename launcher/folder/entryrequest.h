#ifndef ENTRYREQUEST_H
#define ENTRYREQUEST_H

#include "inistore.h"

#include <QString>

// How much of an entry a start starts.
enum class StartScope {
    Everything,  // "Starten": its services, its companions, then the program
    ProgramOnly, // "Nur das Programm starten"
};

// The entry a tile shows, as the user chose it: the tab by its name, the
// position it had in the tab's file when the tab was read (its tile's row
// + 1) and the entry itself, by which it is found in the file again.
struct EntryRef
{
    QString tabName;
    int position = 0;
    IniStore::Entry entry;

    bool isValid() const { return position > 0; }
};

#endif
