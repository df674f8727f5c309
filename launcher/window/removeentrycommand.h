#ifndef REMOVEENTRYCOMMAND_H
#define REMOVEENTRYCOMMAND_H

#include "entrycommand.h"

// "Löschen" (or the Delete key): the entry the user chose goes from its
// file. Undone, it comes back at its old position while a neighbour it had
// still stands beside that place, else after the last entry; never into a
// full tab, one that has an entry of its name by now, or one that is gone.
class RemoveEntryCommand : public EntryCommand
{
public:
    RemoveEntryCommand(EditHistory &history, TabModel *model, const QString &tabName,
                       const IniStore::ShownEntry &entry);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    IniStore::RemovedEntry m_entry;
};

#endif
