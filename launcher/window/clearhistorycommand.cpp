/*
 * Empties the start history as an undoable step and holds what it contained in memory for undo. A
 * failed write, in either direction, becomes a refusal with a message.
 */
#include "clearhistorycommand.h"

namespace {
QString notWritten()
{
    return QStringLiteral("„%1“ kann nicht geschrieben werden.").arg(QStringLiteral("Verlauf.ini"));
}
} // namespace

ClearHistoryCommand::ClearHistoryCommand(EditHistory &history, TabModel *model)
    : FileCommand(history, model, QStringLiteral("Verlauf löschen"))
{
}

FileCommand::Refusal ClearHistoryCommand::apply()
{
    const std::optional<QList<UseHistory::Use>> cleared = UseHistory::clear(UseHistory::filePath());
    if (!cleared)
        return notWritten();
    // Replaced on a redo, so the next undo gives back what that run removed.
    m_cleared = *cleared;
    return std::nullopt;
}

FileCommand::Refusal ClearHistoryCommand::revert()
{
    if (!UseHistory::restore(UseHistory::filePath(), m_cleared))
        return notWritten();
    return std::nullopt;
}
