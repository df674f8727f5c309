#ifndef EDITENTRYCOMMAND_H
#define EDITENTRYCOMMAND_H

#include "entrycommand.h"

// "Bearbeiten": an entry gets new values and, with a new Id, a new place
// ("Verschieben" when only the place changes). Undone, the entry as it was
// edited gets its old values back, where it stands by then, and its old
// place if the step moved it; a change someone else made to it since is
// never overwritten.
class EditEntryCommand : public EntryCommand
{
public:
    EditEntryCommand(EditHistory &history, TabModel *model, const QString &tabName,
                     const IniStore::ShownEntry &before, const IniStore::ShownEntry &after);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    IniStore::ShownEntry m_before;
    IniStore::ShownEntry m_after;
};

#endif
