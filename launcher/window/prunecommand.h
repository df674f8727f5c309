#ifndef PRUNECOMMAND_H
#define PRUNECOMMAND_H

#include "filecommand.h"
#include "heldbackup.h"
#include "inistore.h"

#include <QList>
#include <QStringList>

#include <memory>

// The start-up's clean-up of entries whose program is gone, as a step that
// can be undone. The clean-up itself has happened when the step is made
// (TabModelLoader::pruned), so its first apply() changes nothing. Undone,
// the entries come back into their tabs' files as they are now, first to
// last, each between its old neighbours while they still stand side by
// side (IniStore::putBackEntry); redone, they go again, found by value.
// The clean-ups of one start become one step: each merges into the step
// before while that is the last one made.
class PruneCommand : public FileCommand
{
public:
    PruneCommand(EditHistory &history, TabModel *model, const QString &tabName,
                 const QList<IniStore::RemovedEntry> &removed, const QString &backupFolder);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    // The names of the entries removed, in tab and file order.
    QStringList names() const;

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    struct Group
    {
        QString tabName;
        QList<IniStore::RemovedEntry> entries;
    };

    // The file of the tab as main.ini makes it now; empty when it lists no such tab.
    static QString fileNow(const QString &tabName);

    QList<Group> m_groups;
    // The copies of the files as they were before the clean-up.
    QList<std::shared_ptr<HeldBackup>> m_backups;
};

#endif
