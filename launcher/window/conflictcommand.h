#ifndef CONFLICTCOMMAND_H
#define CONFLICTCOMMAND_H

#include "conflictcopies.h"
#include "filecommand.h"
#include "inistore.h"

#include <QList>
#include <QStringList>

// "Übernehmen" of a sync client's conflict copy as one step: what only the
// copy holds is added where it stood in the copy (IniStore::mergeEntries for
// a tab's file, IniStore::mergeTabs for main.ini, the tabs with the files
// the copy names), and the copy moves into "Sicherungen" (never deleted).
// Undone, what it added goes again while it is there unchanged; the copy
// stays in "Sicherungen". Redone, it is added again from what the copy held.
class ConflictCommand : public FileCommand
{
public:
    ConflictCommand(EditHistory &history, TabModel *model, const ConflictCopies::Copy &copy);

    // What only the copy holds now: the names of its entries the tab's file
    // lacks, or of its tabs main.ini lacks.
    static QStringList onlyInCopy(const ConflictCopies::Copy &copy);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    // The file the tab is now; empty while main.ini lists no such tab.
    QString tabFile() const;
    Refusal takeFirst();
    Refusal merge();
    void show();

    EditHistory &m_history;
    ConflictCopies::Copy m_copy;
    // What the copy held, read when the step was first made.
    QList<IniStore::Entry> m_copyEntries;
    QList<IniStore::Tab> m_copyTabs;
    // What the step added.
    QList<IniStore::Entry> m_addedEntries;
    QStringList m_addedTabs;
};

#endif
