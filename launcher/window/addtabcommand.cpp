/*
 * Adds a tab to main.ini as an undoable step and then has the model sync with the files. The first
 * run and a redo share one path; they differ in the wording for a taken name, and a redo also asks
 * to show the tab. Undo compares the file's digest with the one taken right after adding and
 * refuses when the two differ.
 */
#include "addtabcommand.h"

#include "inistore.h"
#include "tabmodel.h"
#include "refusals.h"

#include <QFileInfo>

AddTabCommand::AddTabCommand(EditHistory &history, TabModel *model, const QString &name)
    : FileCommand(history, model, QStringLiteral("Hinzufügen des Tabs „%1“").arg(name))
    , m_name(name)
{
}

AddTabCommand::Refusal AddTabCommand::apply()
{
    if (model()->count() >= IniStore::MaxTabs)
        return Refusals::tooManyTabs();
    // A file left behind under this name is what the tab shows, and new
    // entries are numbered after what it holds.
    m_hadFile = QFileInfo::exists(IniStore::tabFilePath(m_name));
    // Changed: another launcher added a tab of that name meanwhile.
    const QString taken = isFirstRun() ? Refusals::nameTaken() : Refusals::tabNameTaken(m_name);
    if (const Refusal refusal = refusalFor(IniStore::addTab(IniStore::mainIniPath(), m_name), taken))
        return refusal;
    const std::optional<IniStore::Tab> tab = tabNow(m_name);
    m_entries = tab ? IniStore::entriesDigest(tab->file) : QByteArray();
    model()->syncWithFiles();
    if (!isFirstRun())
        model()->requestShow(m_name);
    return std::nullopt;
}

AddTabCommand::Refusal AddTabCommand::revert()
{
    const QString mainIni = IniStore::mainIniPath();
    const std::optional<IniStore::Tab> tab = tabNow(m_name);
    if (!tab || IniStore::entriesDigest(tab->file) != m_entries)
        return Refusals::tabChanged(m_name);
    // The count still includes the tab about to go, so 1 here would leave none.
    if (model()->count() < 2)
        return Refusals::lastTab();
    if (const Refusal refusal = refusalFor(IniStore::removeTab(mainIni, m_name), Refusals::tabChanged(m_name)))
        return refusal;
    // The file goes only once main.ini has dropped the tab, so a refused removal leaves both in
    // place.
    if (!m_hadFile)
        IniStore::removeTabFile(tab->file);
    model()->syncWithFiles();
    return std::nullopt;
}
