#ifndef CLEARHISTORYCOMMAND_H
#define CLEARHISTORYCOMMAND_H

#include "filecommand.h"
#include "usehistory.h"

#include <QList>

// "Verlauf löschen": the history of starts (UseHistory) is emptied; undone,
// what it held comes back, merged with the starts counted since.
class ClearHistoryCommand : public FileCommand
{
public:
    ClearHistoryCommand(EditHistory &history, TabModel *model);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    QList<UseHistory::Use> m_cleared;
};

#endif
