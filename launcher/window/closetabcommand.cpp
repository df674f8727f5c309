#include "closetabcommand.h"

#include "backups.h"
#include "inistore.h"
#include "launchertabs.h"
#include "refusals.h"
#include "tabnames.h"

#include <QFile>
#include <QFileInfo>

CloseTabCommand::CloseTabCommand(EditHistory &history, LauncherTabs *tabs, const QString &name)
    : FileCommand(history, tabs, QStringLiteral("Schließen des Tabs „%1“").arg(name))
    , m_name(name)
{
}

CloseTabCommand::Refusal CloseTabCommand::apply()
{
    const QString mainIni = IniStore::mainIniPath();
    const int index = IniStore::tabNames(mainIni).indexOf(m_name);
    if (index < 0)
        return Refusals::tabChanged(m_name);
    if (tabs()->count() < 2)
        return Refusals::lastTab();
    // A name that is no file name has no file of its own to lose.
    const QString file = TabNames::isUsableAsFileName(m_name) ? IniStore::tabFilePath(m_name) : QString();
    const QString backup =
        Backups::create(QStringLiteral("Tab „%1“ geschlossen").arg(m_name), {Backups::Tab{m_name, file}});
    if (backup.isEmpty())
        return QString(); // told; nothing is deleted
    // Not saved: main.ini still lists the tab, so it stays, and so does its file.
    if (const Refusal refusal = refusalFor(IniStore::removeTab(mainIni, m_name), Refusals::tabChanged(m_name)))
        return refusal;
    m_backup.hold(backup);
    m_position = index + 1;
    IniStore::removeTabFile(m_name);
    tabs()->dropTab(m_name);
    return std::nullopt;
}

CloseTabCommand::Refusal CloseTabCommand::revert()
{
    const std::optional<Backups::Backup> backup = Backups::read(m_backup.folder());
    if (!backup || backup->tabs.isEmpty())
        return Refusals::backupGone(m_backup.folder());
    const QString mainIni = IniStore::mainIniPath();
    const QStringList listed = IniStore::tabNames(mainIni);
    if (listed.contains(m_name, Qt::CaseInsensitive))
        return Refusals::tabNameTaken(m_name);
    if (listed.size() >= IniStore::MaxTabs)
        return Refusals::tooManyTabs();

    const QString target = IniStore::tabFilePath(m_name);
    const QString copyName = backup->tabs.first().file;
    if (!copyName.isEmpty()) {
        const QString copy = Backups::copyIn(backup->folder, copyName);
        if (copy.isEmpty())
            return Refusals::backupGone(backup->folder);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            return Refusals::fileExists(target);
        if (!Backups::copyBack(copy, target))
            return QString();
    }
    const IniStore::Outcome outcome = IniStore::insertTabs(mainIni, m_position, {m_name});
    if (outcome != IniStore::Outcome::Done) {
        if (!copyName.isEmpty())
            QFile::remove(target);
        return outcome == IniStore::Outcome::Changed ? Refusals::tabNameTaken(m_name) : QString();
    }
    tabs()->syncWithFiles();
    tabs()->showTab(m_name);
    return std::nullopt;
}
