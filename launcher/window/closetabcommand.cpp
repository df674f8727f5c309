/*
 * Closes a tab in an order that keeps its entries recoverable: back up, take the tab out of
 * main.ini, then delete its file. Each step runs only if the one before succeeded. Undo goes the
 * other way, copying the file back before main.ini lists the tab again, and takes that copy away
 * if the listing fails. Position, file and backup are remembered by apply() for revert(), and a
 * redo sets them afresh.
 */
#include "closetabcommand.h"

#include "backups.h"
#include "inistore.h"
#include "tabmodel.h"
#include "refusals.h"

#include <QFile>
#include <QFileInfo>

CloseTabCommand::CloseTabCommand(EditHistory &history, TabModel *model, const QString &name)
    : FileCommand(history, model, QStringLiteral("Schließen des Tabs „%1“").arg(name))
    , m_name(name)
{
}

CloseTabCommand::Refusal CloseTabCommand::apply()
{
    const QString mainIni = IniStore::mainIniPath();
    const int index = IniStore::tabNames(mainIni).indexOf(m_name);
    const std::optional<IniStore::Tab> tab = tabNow(m_name);
    if (index < 0 || !tab)
        return Refusals::tabChanged(m_name);
    if (model()->count() < 2)
        return Refusals::lastTab();
    // A name that is no file name has no file of its own to lose; a file
    // kept elsewhere is not the launcher's to copy or delete.
    m_file = tab->file;
    m_keptElsewhere = tab->reason == IniStore::Tab::Reason::KeptElsewhere;
    const QString backup = Backups::create(QStringLiteral("Tab „%1“ geschlossen").arg(m_name),
                                           {Backups::Tab{m_name, m_keptElsewhere ? QString() : m_file}});
    if (backup.isEmpty())
        return QString(); // told; nothing is deleted
    // Not saved: main.ini still lists the tab, so it stays, and so does its file.
    if (const Refusal refusal = refusalFor(IniStore::removeTab(mainIni, m_name), Refusals::tabChanged(m_name)))
        return refusal;
    // Held only now that the tab is really gone, so a refused close does not replace the backup
    // held so far.
    m_backup.hold(backup);
    // Positions count from 1 while indexOf counts from 0: the first tab, index 0, is stored as
    // position 1.
    m_position = index + 1;
    if (!m_keptElsewhere && !m_file.isEmpty())
        IniStore::removeTabFile(m_file);
    model()->syncWithFiles();
    return std::nullopt;
}

CloseTabCommand::Refusal CloseTabCommand::revert()
{
    const std::optional<Backups::Backup> backup = Backups::read(m_backup.folder());
    if (!backup || backup->tabs.isEmpty())
        return Refusals::backupGone(m_backup.folder());
    const QString mainIni = IniStore::mainIniPath();
    const QStringList listed = IniStore::tabNames(mainIni);
    // Compared without regard to case, so a listed "Work" also blocks the return of "work".
    if (listed.contains(m_name, Qt::CaseInsensitive))
        return Refusals::tabNameTaken(m_name);
    if (listed.size() >= IniStore::MaxTabs)
        return Refusals::tooManyTabs();

    const QString target = m_file;
    const QString copyName = m_keptElsewhere ? QString() : backup->tabs.first().file;
    // False for a tab kept elsewhere or without a file of its own; then only main.ini is changed
    // below.
    if (!copyName.isEmpty() && !target.isEmpty()) {
        const QString copy = Backups::copyIn(backup->folder, copyName);
        if (copy.isEmpty())
            return Refusals::backupGone(backup->folder);
        // exists() follows links and is false for one whose target is missing, so the link itself
        // is tested too.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            return Refusals::fileExists(target);
        if (!Backups::copyBack(copy, target))
            return QString();
    }
    const IniStore::Outcome outcome = m_file.isEmpty() ? IniStore::insertTabs(mainIni, m_position, {m_name})
                                                       : IniStore::insertTab(mainIni, m_position, m_name, m_file);
    // The target was found absent before the copy was made, so what is removed here is the file
    // just put back, and a failed undo leaves none behind.
    if (outcome != IniStore::Outcome::Done) {
        if (!copyName.isEmpty() && !target.isEmpty())
            QFile::remove(target);
        return outcome == IniStore::Outcome::Changed ? Refusals::tabNameTaken(m_name) : QString();
    }
    model()->syncWithFiles();
    model()->requestShow(m_name);
    return std::nullopt;
}
