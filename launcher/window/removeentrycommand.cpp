#include "removeentrycommand.h"

RemoveEntryCommand::RemoveEntryCommand(EditHistory &history, LauncherTabs *tabs, const QString &tabName,
                                       const IniStore::ShownEntry &entry)
    : EntryCommand(history, tabs, tabName, QStringLiteral("Löschen von „%1“").arg(nameOf(entry.value)))
    , m_entry{entry.position, entry.value, QString(), QString()}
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
