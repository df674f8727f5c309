#include "addentrycommand.h"

#include "tabmodel.h"
#include "refusals.h"

AddEntryCommand::AddEntryCommand(EditHistory &history, TabModel *model, const QString &tabName, int position,
                                 const IniStore::Entry &entry)
    : EntryCommand(history, model, tabName, QStringLiteral("Hinzufügen von „%1“").arg(entry.name))
    , m_entry{position, entry, std::nullopt, std::nullopt}
{
}

AddEntryCommand::Refusal AddEntryCommand::apply()
{
    if (!isFirstRun())
        return putBack(m_entry);
    const int shown = model()->tileCount(tabName());
    const int stored = IniStore::insertEntry(tabFile(), m_entry.position, m_entry.entry);
    // Appending after what the tab shows moves nobody: the tab only needs
    // the one new tile. Anything else shows the file as it is now.
    if (stored == shown + 1 && m_entry.position == AtTheEnd)
        model()->appendTile(tabName(), m_entry.entry);
    else
        show();
    if (stored == 0) // others may have filled the tab meanwhile
        return IniStore::entries(tabFile()).size() >= IniStore::MaxEntriesPerTab ? Refusals::tabFull() : QString();
    m_entry.position = stored;
    return std::nullopt;
}

AddEntryCommand::Refusal AddEntryCommand::revert()
{
    return takeOut(m_entry);
}
