#ifndef FILECOMMAND_H
#define FILECOMMAND_H

#include "inistore.h"

#include <QString>
#include <QUndoCommand>

#include <optional>

class EditHistory;
class TabModel;

// One change the user makes to the files, as the history keeps it: apply()
// makes it, revert() takes it back, each on the files as they are now,
// finding tabs and entries by their names and values; neither ever forces
// a change over what someone else wrote in between. The first apply() runs
// when the command is pushed (that is the user's change being made), later
// ones on redo.
//
// When apply() or revert() cannot do its part it returns why, in German:
// the tabs show the files as they are now, the user is told once the
// history has finished the step (on an undo or a redo together with the
// step's name), and the command leaves the history, since what it would act
// on is not there as it was. An empty reason says
// nothing more (a file notice has told it already, or there was nothing to
// do).
class FileCommand : public QUndoCommand
{
public:
    void redo() final;
    void undo() final;

protected:
    // Nothing when the part was done; else why not.
    using Refusal = std::optional<QString>;

    // `text` names the step in the menu: "Rückgängig: <text>".
    FileCommand(EditHistory &history, TabModel *model, const QString &text);

    virtual Refusal apply() = 0;
    virtual Refusal revert() = 0;

    // What a store change's outcome means for the step: nothing for Done,
    // `changed` for Changed, an empty reason for NotSaved (a notice tells).
    static Refusal refusalFor(IniStore::Outcome outcome, const QString &changed);
    // What putting the entry `entryName` back into the tab `tabName` came to.
    static Refusal refusalFor(IniStore::PutBack outcome, const QString &tabName, const QString &entryName);

    // apply() runs for the first time: the user's own action, not a redo.
    bool isFirstRun() const { return !m_applied; }
    TabModel *model() const { return m_model; }
    // The tab of that name as main.ini lists it now, with the file it is;
    // nothing when main.ini lists no such tab.
    static std::optional<IniStore::Tab> tabNow(const QString &name);

private:
    void settle(const Refusal &refusal, const QString &failure);

    EditHistory &m_history;
    TabModel *m_model;
    bool m_applied = false;
};

#endif
