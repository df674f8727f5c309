#ifndef ADDTABCOMMAND_H
#define ADDTABCOMMAND_H

#include "filecommand.h"

#include <QByteArray>

// "+" or Ctrl+T: a tab after the last one. Undone, it goes again while its
// file holds what it held when the tab came (a file left behind under its
// name before stays); redone, it comes back unless a tab of its name has
// come meanwhile.
class AddTabCommand : public FileCommand
{
public:
    AddTabCommand(EditHistory &history, TabModel *model, const QString &name);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    QString m_name;
    bool m_hadFile = false;
    QByteArray m_entries; // IniStore::entriesDigest of its file when it came
};

#endif
