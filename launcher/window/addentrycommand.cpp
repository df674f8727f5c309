#include "addentrycommand.h"

#include "launchertabs.h"
#include "refusals.h"

AddEntryCommand::AddEntryCommand(EditHistory &history, LauncherTabs *tabs, const QString &tabName, int position,
                                 const QString &value)
    : EntryCommand(history, tabs, tabName, QStringLiteral("Hinzufügen von „%1“").arg(nameOf(value)))
    , m_entry{position, value, QString(), QString()}
{
}

AddEntryCommand::Refusal AddEntryCommand::apply()
{
    if (!isFirstRun())
        return putBack(m_entry);
    const int shown = tabs()->tileCount(tabName());
    const int stored = IniStore::insertEntry(tabFile(), m_entry.position, m_entry.value);
    // Appending after what the tab shows moves nobody: the tab only needs
    // the one new tile. Anything else shows the file as it is now.
    if (stored == shown + 1 && m_entry.position == AtTheEnd)
        tabs()->appendTile(tabName(), m_entry.value);
    else
        show();
    if (stored == 0) // others may have filled the tab meanwhile
        return IniStore::entryValues(tabFile()).size() >= IniStore::MaxEntriesPerTab ? Refusals::tabFull() : QString();
    m_entry.position = stored;
    return std::nullopt;
}

AddEntryCommand::Refusal AddEntryCommand::revert()
{
    return takeOut(m_entry);
}
