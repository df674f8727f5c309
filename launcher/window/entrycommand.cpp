/*
 * Removes, restores or replaces one entry in a tab's file, for commands that run first as the
 * user's action and later as undo or redo. takeOut(), putBack() and place() share one order: ask
 * tabGone(), write through IniStore, reload the tab, then turn the outcome into a refusal.
 * isFirstRun() decides which file is meant.
 */
#include "entrycommand.h"

#include "tabmodel.h"
#include "refusals.h"

EntryCommand::EntryCommand(EditHistory &history, TabModel *model, const QString &tabName, const QString &text)
    : FileCommand(history, model, text)
    , m_tabName(tabName)
{
}

QString EntryCommand::tabFile() const
{
    if (isFirstRun())
        return model()->fileOf(m_tabName);
    const std::optional<IniStore::Tab> tab = tabNow(m_tabName);
    // Empty when main.ini no longer lists the tab, so callers ask tabGone() first.
    return tab ? tab->file : QString();
}

EntryCommand::Refusal EntryCommand::tabGone()
{
    // The user's own action names a tile the tab shows; a later step names
    // a tab that may have gone since, and its file with it.
    if (isFirstRun() || tabNow(m_tabName))
        return std::nullopt;
    return Refusals::tabGone(m_tabName);
}

EntryCommand::Refusal EntryCommand::takeOut(IniStore::RemovedEntry &where)
{
    if (const Refusal gone = tabGone())
        return gone;
    // Copied because removeEntry() is handed `where` to fill in, while the name is still needed
    // for the refusal.
    const IniStore::Entry entry = where.entry;
    const IniStore::Outcome outcome = IniStore::removeEntry(tabFile(), {where.position, entry}, &where);
    // Reloaded before the outcome is judged, so a refused step also shows the file's present
    // state.
    show();
    return refusalFor(outcome, Refusals::entryChanged(entry.name));
}

EntryCommand::Refusal EntryCommand::putBack(IniStore::RemovedEntry &where)
{
    if (const Refusal gone = tabGone())
        return gone;
    int position = 0;
    const IniStore::PutBack outcome = IniStore::putBackEntry(tabFile(), where, &position);
    show();
    // Only on success, or the initial 0 could replace the position `where` already holds.
    if (outcome == IniStore::PutBack::Done)
        where.position = position;
    return refusalFor(outcome, m_tabName, where.entry.name);
}

EntryCommand::Refusal EntryCommand::place(const IniStore::ShownEntry &from, int position, const IniStore::Entry &entry)
{
    if (const Refusal gone = tabGone())
        return gone;
    const IniStore::Outcome outcome = position == Unmoved ? IniStore::replaceEntry(tabFile(), from, entry)
                                                          : IniStore::placeEntry(tabFile(), from, position, entry);
    show();
    return refusalFor(outcome, Refusals::entryChanged(from.entry.name));
}

void EntryCommand::show()
{
    model()->reloadTab(m_tabName);
    if (!isFirstRun())
        model()->requestShow(m_tabName);
}
