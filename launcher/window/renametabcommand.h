#ifndef RENAMETABCOMMAND_H
#define RENAMETABCOMMAND_H

#include "filecommand.h"

// A right click on the tab bar: the tab gets a new name; a file named
// after the tab takes the file name that goes with it, any other file (one
// main.ini names on purpose, or one kept elsewhere) stays the tab's as it
// is. Undone and redone the same way back and forth, each time only while
// the tab is there under the name it had and no file of the other name
// would be in the way.
class RenameTabCommand : public FileCommand
{
public:
    RenameTabCommand(EditHistory &history, TabModel *model, const QString &oldName, const QString &newName);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    Refusal rename(const QString &from, const QString &to);

    QString m_oldName;
    QString m_newName;
};

#endif
