#ifndef REORDERTABSCOMMAND_H
#define REORDERTABSCOMMAND_H

#include "filecommand.h"

#include <QStringList>

// "Tabreihenfolge speichern": the tabs take the order they were dragged to,
// merged into main.ini as it is now (IniStore::writeTabOrder); undone, they
// take the order main.ini held before, merged the same way.
class ReorderTabsCommand : public FileCommand
{
public:
    ReorderTabsCommand(EditHistory &history, TabModel *model, const QStringList &before,
                       const QStringList &after);
    // How the step is named.
    static QString stepText();

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    Refusal order(const QStringList &names);

    QStringList m_before;
    QStringList m_after;
};

#endif
