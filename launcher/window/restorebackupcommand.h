#ifndef RESTOREBACKUPCOMMAND_H
#define RESTOREBACKUPCOMMAND_H

#include "filecommand.h"
#include "heldbackup.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// "Wiederherstellen …": the tabs of a backup come back after the tabs there
// are, each with a copy of its file; a name that is taken (by a tab, or by
// a file of its name) gets " (2)", " (3)", … Refused when they would make
// more than MaxTabs tabs. Undone, they go again while each is there as it
// came; redone, they come back as at first.
class RestoreBackupCommand : public FileCommand
{
public:
    RestoreBackupCommand(EditHistory &history, TabModel *model, const QString &backupFolder,
                         const QString &text);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    HeldBackup m_backup;
    QStringList m_names;        // the names the tabs came back under
    QList<QByteArray> m_digests; // IniStore::entriesDigest of each file then
};

#endif
