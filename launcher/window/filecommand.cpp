#include "filecommand.h"

#include "edithistory.h"
#include "tabmodel.h"

FileCommand::FileCommand(EditHistory &history, TabModel *model, const QString &text)
    : QUndoCommand(text)
    , m_history(history)
    , m_model(model)
{
}

void FileCommand::redo()
{
    const bool first = isFirstRun();
    const Refusal refusal = apply();
    m_applied = true;
    settle(refusal, first ? QString() : QStringLiteral("%1 lässt sich nicht wiederholen: %2"));
}

void FileCommand::undo()
{
    settle(revert(), QStringLiteral("%1 lässt sich nicht rückgängig machen: %2"));
}

void FileCommand::settle(const Refusal &refusal, const QString &failure)
{
    if (!refusal)
        return;
    setObsolete(true);
    // What was not as the step expected shows as it is now.
    m_model->syncWithFiles();
    if (!refusal->isEmpty())
        m_history.tell(failure.isEmpty() ? *refusal : failure.arg(text(), *refusal));
}

FileCommand::Refusal FileCommand::refusalFor(IniStore::Outcome outcome, const QString &changed)
{
    switch (outcome) {
    case IniStore::Outcome::Done:
        return std::nullopt;
    case IniStore::Outcome::Changed:
        return changed;
    case IniStore::Outcome::NotSaved:
        break;
    }
    return QString();
}

std::optional<IniStore::Tab> FileCommand::tabNow(const QString &name)
{
    return IniStore::tab(IniStore::mainIniPath(), name);
}
