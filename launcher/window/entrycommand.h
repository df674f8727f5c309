#ifndef ENTRYCOMMAND_H
#define ENTRYCOMMAND_H

#include "filecommand.h"
#include "inistore.h"

// A change to one entry of one tab, acting on the tab's file as it is now
// and finding the entry there by its value (IniStore::ShownEntry). On an
// undo or a redo the tab comes to the front; then it also refuses when
// main.ini no longer lists the tab.
class EntryCommand : public FileCommand
{
protected:
    EntryCommand(EditHistory &history, TabModel *model, const QString &tabName, const QString &text);

    const QString &tabName() const { return m_tabName; }
    // The file the tab is: the one shown for the user's own action, the one
    // main.ini makes it now on an undo or a redo.
    QString tabFile() const;

    // Removes the entry that stands as `where` says; `where` then tells
    // where it stood and what stood beside it.
    Refusal takeOut(IniStore::RemovedEntry &where);
    // Puts it back as IniStore::putBackEntry says; `where` learns its position.
    Refusal putBack(IniStore::RemovedEntry &where);
    // Replaces the entry `from` with `value` at `position`, or where it
    // stands for Unmoved.
    static constexpr int Unmoved = 0;
    Refusal place(const IniStore::ShownEntry &from, int position, const IniStore::Entry &entry);
    // The tab shows its file as it is now.
    void show();

private:
    // Why the tab cannot be changed on an undo or a redo; nothing when it can.
    Refusal tabGone();

    QString m_tabName;
};

#endif
