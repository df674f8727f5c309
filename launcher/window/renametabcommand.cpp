#include "renametabcommand.h"

#include "inistore.h"
#include "launchertabs.h"
#include "refusals.h"

#include <QFileInfo>

RenameTabCommand::RenameTabCommand(EditHistory &history, LauncherTabs *tabs, const QString &oldName,
                                   const QString &newName)
    : FileCommand(history, tabs, QStringLiteral("Umbenennen des Tabs „%1“ in „%2“").arg(oldName, newName))
    , m_oldName(oldName)
    , m_newName(newName)
{
}

RenameTabCommand::Refusal RenameTabCommand::apply()
{
    return rename(m_oldName, m_newName);
}

RenameTabCommand::Refusal RenameTabCommand::revert()
{
    return rename(m_newName, m_oldName);
}

RenameTabCommand::Refusal RenameTabCommand::rename(const QString &from, const QString &to)
{
    // Two files would be one tab's: the one it reads and the one it would read.
    const QString target = IniStore::tabFilePath(to);
    if (from.compare(to, Qt::CaseInsensitive) != 0 && QFileInfo::exists(IniStore::tabFilePath(from))
        && QFileInfo::exists(target))
        return Refusals::fileExists(target);
    // Not saved: main.ini keeps the old name, so the tab does too.
    const IniStore::Outcome outcome = IniStore::renameTab(IniStore::mainIniPath(), from, to);
    if (const Refusal refusal = refusalFor(outcome, Refusals::tabChanged(from)))
        return refusal;
    IniStore::renameTabFile(from, to);
    tabs()->showRenamedTab(from, to);
    if (!isFirstRun())
        tabs()->showTab(to);
    return std::nullopt;
}
