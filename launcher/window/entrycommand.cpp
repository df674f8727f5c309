#include "entrycommand.h"

#include "launchertabs.h"
#include "refusals.h"

EntryCommand::EntryCommand(EditHistory &history, LauncherTabs *tabs, const QString &tabName, const QString &text)
    : FileCommand(history, tabs, text)
    , m_tabName(tabName)
{
}

QString EntryCommand::tabFile() const
{
    return IniStore::tabFilePath(m_tabName);
}

QString EntryCommand::nameOf(const QString &value)
{
    return IniStore::splitEntry(value).name;
}

EntryCommand::Refusal EntryCommand::tabGone()
{
    // The user's own action names a tile the tab shows; a later step names
    // a tab that may have gone since, and its file with it.
    if (isFirstRun() || IniStore::tabNames(IniStore::mainIniPath()).contains(m_tabName))
        return std::nullopt;
    return Refusals::tabGone(m_tabName);
}

EntryCommand::Refusal EntryCommand::takeOut(IniStore::RemovedEntry &where)
{
    if (const Refusal gone = tabGone())
        return gone;
    const QString value = where.value;
    const IniStore::Outcome outcome = IniStore::removeEntry(tabFile(), {where.position, value}, &where);
    show();
    return refusalFor(outcome, Refusals::entryChanged(nameOf(value)));
}

EntryCommand::Refusal EntryCommand::putBack(IniStore::RemovedEntry &where)
{
    if (const Refusal gone = tabGone())
        return gone;
    int position = 0;
    const IniStore::PutBack outcome = IniStore::putBackEntry(tabFile(), where, &position);
    show();
    switch (outcome) {
    case IniStore::PutBack::Done:
        where.position = position;
        return std::nullopt;
    case IniStore::PutBack::Full:
        return QStringLiteral("Der Tab „%1“ ist voll. %2").arg(m_tabName, Refusals::tabFull());
    case IniStore::PutBack::NameTaken:
        return QStringLiteral("Der Tab „%1“ hat inzwischen einen Eintrag „%2“.").arg(m_tabName, nameOf(where.value));
    case IniStore::PutBack::NotSaved:
        break;
    }
    return QString();
}

EntryCommand::Refusal EntryCommand::place(const IniStore::ShownEntry &from, int position, const QString &value)
{
    if (const Refusal gone = tabGone())
        return gone;
    const IniStore::Outcome outcome = position == Unmoved ? IniStore::replaceEntry(tabFile(), from, value)
                                                          : IniStore::placeEntry(tabFile(), from, position, value);
    show();
    return refusalFor(outcome, Refusals::entryChanged(nameOf(from.value)));
}

void EntryCommand::show()
{
    tabs()->reloadTab(m_tabName);
    if (!isFirstRun())
        tabs()->showTab(m_tabName);
}
