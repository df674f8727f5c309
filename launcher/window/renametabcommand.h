#ifndef RENAMETABCOMMAND_H
#define RENAMETABCOMMAND_H

#include "filecommand.h"

// A right click on the tab bar: the tab gets a new name, and its file the
// file name that goes with it. Undone and redone the same way back and
// forth, each time only while the tab is there under the name it had and
// no file of the other name would be in the way.
class RenameTabCommand : public FileCommand
{
public:
    RenameTabCommand(EditHistory &history, LauncherTabs *tabs, const QString &oldName, const QString &newName);

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    Refusal rename(const QString &from, const QString &to);

    QString m_oldName;
    QString m_newName;
};

#endif
