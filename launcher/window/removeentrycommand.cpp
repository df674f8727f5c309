/*
 * Removes one entry and puts it back through EntryCommand, both on the same record m_entry, of
 * which only the position and the entry itself are known at first.
 */
#include "removeentrycommand.h"

RemoveEntryCommand::RemoveEntryCommand(EditHistory &history, TabModel *model, const QString &tabName,
                                       const IniStore::ShownEntry &entry)
    : EntryCommand(history, model, tabName, QStringLiteral("Löschen von „%1“").arg(entry.entry.name))
    , m_entry{entry.position, entry.entry, std::nullopt, std::nullopt}
{
}

RemoveEntryCommand::Refusal RemoveEntryCommand::apply()
{
    return takeOut(m_entry);
}

RemoveEntryCommand::Refusal RemoveEntryCommand::revert()
{
    return putBack(m_entry);
}
