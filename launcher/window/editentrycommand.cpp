#include "editentrycommand.h"

namespace {
QString textFor(const IniStore::ShownEntry &before, const IniStore::ShownEntry &after)
{
    const QString name = before.entry.name;
    return (before.entry == after.entry ? QStringLiteral("Verschieben von „%1“") : QStringLiteral("Bearbeiten von „%1“"))
        .arg(name);
}
} // namespace

EditEntryCommand::EditEntryCommand(EditHistory &history, TabModel *model, const QString &tabName,
                                   const IniStore::ShownEntry &before, const IniStore::ShownEntry &after)
    : EntryCommand(history, model, tabName, textFor(before, after))
    , m_before(before)
    , m_after(after)
{
}

EditEntryCommand::Refusal EditEntryCommand::apply()
{
    const bool first = isFirstRun();
    const bool moves = m_before.position != m_after.position;
    // The first time the entry goes where the dialog said, as the user saw
    // the tab; later the values change where the entry stands by then,
    // unless the step moved it.
    const Refusal refusal = place(m_before, first || moves ? m_after.position : Unmoved, m_after.entry);
    // Saved as it was: written and shown, but no step to take back.
    if (!refusal && first && m_before.entry == m_after.entry && !moves)
        return QString();
    return refusal;
}

EditEntryCommand::Refusal EditEntryCommand::revert()
{
    const bool moves = m_before.position != m_after.position;
    return place(m_after, moves ? m_before.position : Unmoved, m_before.entry);
}
