#ifndef STANDARDTABSCOMMAND_H
#define STANDARDTABSCOMMAND_H

#include "filecommand.h"
#include "heldbackup.h"

// "Standard-Tabs": main.ini gets the twelve empty default tabs and every
// former tab file is deleted, once all of them and main.ini are copied into
// a backup (Backups); when the copy fails nothing is deleted.
//
// Undone, the former tabs and their files come back from that backup,
// merged with what was written since (IniStore::restoreFormerTabs): tabs
// others added stay after them. It refuses rather than lose anything: while
// a default tab holds entries by now, or a file it would copy back exists
// by now (other than an empty file of a default tab, which it replaces).
// Redone, it resets again with a new backup.
class StandardTabsCommand : public FileCommand
{
public:
    StandardTabsCommand(EditHistory &history, TabModel *model);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    HeldBackup m_backup;
};

#endif
