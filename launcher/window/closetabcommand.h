#ifndef CLOSETABCOMMAND_H
#define CLOSETABCOMMAND_H

#include "filecommand.h"
#include "heldbackup.h"

// A tab's close mark: the tab goes from main.ini and its file with every
// entry is deleted, once both are copied into a backup (Backups); when the
// copy fails nothing is deleted. Undone, the tab comes back at its old
// place, with its file copied back from that backup, under its old name:
// never over a tab or file of that name that has come meanwhile, never as
// the 31st tab. Redone, it is closed again with a new backup.
class CloseTabCommand : public FileCommand
{
public:
    CloseTabCommand(EditHistory &history, LauncherTabs *tabs, const QString &name);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    QString m_name;
    int m_position = 0; // in main.ini's tabs when it was closed
    HeldBackup m_backup;
};

#endif
