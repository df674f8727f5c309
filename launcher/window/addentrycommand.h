#ifndef ADDENTRYCOMMAND_H
#define ADDENTRYCOMMAND_H

#include "entrycommand.h"

#include <climits>

// "Hinzufügen": a new entry (from the entry dialog or a drop) at a position
// of its tab's file as it is now. Undone, it goes as a removal would; redone,
// it comes back as an undone removal does.
class AddEntryCommand : public EntryCommand
{
public:
    // A position past any the file can hold: after the last entry.
    static constexpr int AtTheEnd = INT_MAX;

    AddEntryCommand(EditHistory &history, TabModel *model, const QString &tabName, int position,
                    const IniStore::Entry &entry);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    // The position asked for until it is stored, then where it stands.
    IniStore::RemovedEntry m_entry;
};

#endif
