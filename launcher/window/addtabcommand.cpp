#include "addtabcommand.h"

#include "inistore.h"
#include "launchertabs.h"
#include "refusals.h"

#include <QFileInfo>

AddTabCommand::AddTabCommand(EditHistory &history, LauncherTabs *tabs, const QString &name)
    : FileCommand(history, tabs, QStringLiteral("Hinzufügen des Tabs „%1“").arg(name))
    , m_name(name)
{
}

AddTabCommand::Refusal AddTabCommand::apply()
{
    if (tabs()->count() >= IniStore::MaxTabs)
        return Refusals::tooManyTabs();
    const QString file = IniStore::tabFilePath(m_name);
    m_hadFile = QFileInfo::exists(file);
    // Changed: another launcher added a tab of that name meanwhile.
    const QString taken = isFirstRun() ? Refusals::nameTaken() : Refusals::tabNameTaken(m_name);
    if (const Refusal refusal = refusalFor(IniStore::addTab(IniStore::mainIniPath(), m_name), taken))
        return refusal;
    m_entries = IniStore::entriesDigest(file);
    tabs()->showAddedTab(m_name);
    if (!isFirstRun())
        tabs()->showTab(m_name);
    return std::nullopt;
}

AddTabCommand::Refusal AddTabCommand::revert()
{
    const QString mainIni = IniStore::mainIniPath();
    const QString file = IniStore::tabFilePath(m_name);
    if (!IniStore::tabNames(mainIni).contains(m_name) || IniStore::entriesDigest(file) != m_entries)
        return Refusals::tabChanged(m_name);
    if (tabs()->count() < 2)
        return Refusals::lastTab();
    if (const Refusal refusal = refusalFor(IniStore::removeTab(mainIni, m_name), Refusals::tabChanged(m_name)))
        return refusal;
    if (!m_hadFile)
        IniStore::removeTabFile(m_name);
    tabs()->dropTab(m_name);
    return std::nullopt;
}
