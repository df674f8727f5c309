#include "renametabcommand.h"

#include "inistore.h"
#include "tabmodel.h"
#include "refusals.h"

#include <QFileInfo>

RenameTabCommand::RenameTabCommand(EditHistory &history, TabModel *model, const QString &oldName,
                                   const QString &newName)
    : FileCommand(history, model, QStringLiteral("Umbenennen des Tabs „%1“ in „%2“").arg(oldName, newName))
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
    const std::optional<IniStore::Tab> tab = tabNow(from);
    if (!tab)
        return Refusals::tabChanged(from);
    // A tab whose name was no file name gets the file of its new one.
    const QString file = tab->file;
    const QString target = IniStore::renamedTabFile(file, from, to);
    // Two files would be one tab's: the one it reads and the one it would read.
    const bool moves = !file.isEmpty() && target != file;
    if (moves && from.compare(to, Qt::CaseInsensitive) != 0 && QFileInfo::exists(file) && QFileInfo::exists(target))
        return Refusals::fileExists(target);
    // Not saved: main.ini keeps the old name, so the tab does too.
    const IniStore::Outcome outcome = IniStore::renameTab(IniStore::mainIniPath(), from, to, target);
    if (const Refusal refusal = refusalFor(outcome, Refusals::tabChanged(from)))
        return refusal;
    if (moves)
        IniStore::moveTabFile(file, target);
    // The tab now reads and writes the file main.ini names for it, even
    // when the old one could not be moved.
    model()->showRenamed(from, to);
    if (!isFirstRun())
        model()->requestShow(to);
    return std::nullopt;
}
