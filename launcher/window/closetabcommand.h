#ifndef CLOSETABCOMMAND_H
#define CLOSETABCOMMAND_H

#include "filecommand.h"
#include "heldbackup.h"

// A tab's close mark: the tab goes from main.ini and the file it is, with
// every entry, is deleted, once both are copied into a backup (Backups);
// when the copy fails nothing is deleted. A file kept elsewhere is neither
// copied nor deleted: only main.ini changes. Undone, the tab comes back at
// its old place, under its old name, with its file copied back from that
// backup to where it was (a file kept elsewhere is named again): never
// over a tab or file of that name that has come meanwhile, never as the
// 31st tab. Redone, it is closed again with a new backup.
class CloseTabCommand : public FileCommand
{
public:
    CloseTabCommand(EditHistory &history, TabModel *model, const QString &name);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    QString m_name;
    int m_position = 0; // in main.ini's tabs when it was closed
    QString m_file;     // the file it was; empty for a name that is no file name
    bool m_keptElsewhere = false;
    HeldBackup m_backup;
};

#endif
