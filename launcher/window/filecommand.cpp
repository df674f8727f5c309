/*
 * Runs a change to the files forwards or backwards and deals with the outcome in one place. redo()
 * and undo() call the subclass's apply() or revert() and pass the result to settle(), which does
 * nothing on success and otherwise drops the command. The helpers turn store outcomes into that
 * result.
 */
#include "filecommand.h"

#include "edithistory.h"
#include "refusals.h"
#include "tabmodel.h"

FileCommand::FileCommand(EditHistory &history, TabModel *model, const QString &text)
    : QUndoCommand(text)
    , m_history(history)
    , m_model(model)
{
}

void FileCommand::redo()
{
    // Read before apply(), and m_applied is set only after it, because apply() may ask
    // isFirstRun() itself, as ImportCommand does.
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
    // Both texts go in with one arg() call, so a "%1" inside a name stays as it is.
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
    // An empty string is still a refusal, unlike std::nullopt: settle() drops the command but
    // tells nothing.
    return QString();
}

FileCommand::Refusal FileCommand::refusalFor(IniStore::PutBack outcome, const QString &tabName,
                                             const QString &entryName)
{
    switch (outcome) {
    case IniStore::PutBack::Done:
        return std::nullopt;
    case IniStore::PutBack::Full:
        return QStringLiteral("Der Tab „%1“ ist voll. %2").arg(tabName, Refusals::tabFull());
    case IniStore::PutBack::NameTaken:
        return QStringLiteral("Der Tab „%1“ hat inzwischen einen Eintrag „%2“.").arg(tabName, entryName);
    case IniStore::PutBack::NotSaved:
        break;
    }
    return QString();
}

std::optional<IniStore::Tab> FileCommand::tabNow(const QString &name)
{
    return IniStore::tab(IniStore::mainIniPath(), name);
}
