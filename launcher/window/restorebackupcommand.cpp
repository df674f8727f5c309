/*
 * Brings the tabs of a backup back as new tabs beside those there are. apply() finds free names,
 * copies the files and only then lists the names in main.ini; when a copy or the listing fails,
 * the files copied so far are removed. It keeps the names and a digest of each tab's entries, by
 * which revert() checks that the tabs are still as restored before it removes them.
 */
#include "restorebackupcommand.h"

#include "backups.h"
#include "inistore.h"
#include "tabmodel.h"
#include "refusals.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace {
// The link is asked for separately: exists() follows it and says no when its target is gone,
// though the name is in use.
bool isTaken(const QString &name, const QStringList &names)
{
    const QString file = IniStore::tabFilePath(name);
    return names.contains(name, Qt::CaseInsensitive) || QFileInfo::exists(file) || QFileInfo(file).isSymLink();
}
} // namespace

RestoreBackupCommand::RestoreBackupCommand(EditHistory &history, TabModel *model, const QString &backupFolder,
                                           const QString &text)
    : FileCommand(history, model, text)
{
    m_backup.hold(backupFolder);
}

RestoreBackupCommand::Refusal RestoreBackupCommand::apply()
{
    const std::optional<Backups::Backup> backup = Backups::read(m_backup.folder());
    if (!backup)
        return Refusals::backupGone(m_backup.folder());
    const QString mainIni = IniStore::mainIniPath();
    QStringList taken = IniStore::tabNames(mainIni);
    if (taken.size() + backup->tabs.size() > IniStore::MaxTabs)
        return QStringLiteral("Die Sicherung enthält %1 Tabs; mit den %2 Tabs, die es schon gibt, wären es mehr "
                              "als %3. Bitte zuerst Tabs schließen.")
            .arg(backup->tabs.size())
            .arg(taken.size())
            .arg(IniStore::MaxTabs);

    QStringList names;
    QStringList copied;
    // Captures the list by reference, so it removes whatever has been copied by the time it is
    // called.
    const auto undoCopies = [&copied] {
        for (const QString &file : qAsConst(copied))
            QFile::remove(file);
    };
    for (const Backups::Tab &tab : backup->tabs) {
        QString name = tab.name;
        // With „Spiele“ and „Spiele (2)“ taken, the third try „Spiele (3)“ is used; the number
        // always goes after the backup's own name.
        for (int number = 2; isTaken(name, taken); ++number)
            name = QStringLiteral("%1 (%2)").arg(tab.name).arg(number);
        // Taken at once, so two tabs of one name in the backup do not end up with the same new
        // name.
        taken << name;
        names << name;
        if (tab.file.isEmpty())
            continue;
        const QString copy = Backups::copyIn(backup->folder, tab.file);
        if (copy.isEmpty() || !Backups::copyBack(copy, IniStore::tabFilePath(name))) {
            undoCopies();
            return copy.isEmpty() ? Refusals::backupGone(backup->folder) : QString();
        }
        copied << IniStore::tabFilePath(name);
    }
    const IniStore::Outcome outcome = IniStore::insertTabs(mainIni, INT_MAX, names);
    if (outcome != IniStore::Outcome::Done) {
        undoCopies();
        return outcome == IniStore::Outcome::Changed ? Refusals::tabNameTaken(names.join(QStringLiteral("“, „")))
                                                     : QString();
    }
    m_names = names;
    m_digests.clear();
    // One digest for each name, an empty one if the tab is not found, as revert() reads both lists
    // by the same index.
    for (const QString &name : qAsConst(names)) {
        const std::optional<IniStore::Tab> tab = tabNow(name);
        m_digests << (tab ? IniStore::entriesDigest(tab->file) : QByteArray());
    }
    model()->syncWithFiles();
    if (!names.isEmpty())
        model()->requestShow(names.first());
    return std::nullopt;
}

RestoreBackupCommand::Refusal RestoreBackupCommand::revert()
{
    const QString mainIni = IniStore::mainIniPath();
    const QStringList listed = IniStore::tabNames(mainIni);
    QStringList files;
    // Every tab is checked before the first is removed: a single changed one refuses the whole
    // step and leaves all as they are.
    for (int i = 0; i < m_names.size(); ++i) {
        const QString &name = m_names.at(i);
        const std::optional<IniStore::Tab> tab = tabNow(name);
        if (!tab || IniStore::entriesDigest(tab->file) != m_digests.at(i))
            return Refusals::tabChanged(name);
        files << tab->file;
    }
    // One tab must remain: with 3 restored, 3 listed is refused and 4 listed leaves one.
    if (listed.size() <= m_names.size())
        return Refusals::lastTab();
    const QString changed = Refusals::tabChanged(m_names.join(QStringLiteral("“, „")));
    if (const Refusal refusal = refusalFor(IniStore::removeTabs(mainIni, m_names), changed))
        return refusal;
    // The files go last, so a refusal by removeTabs() leaves each listed tab its file.
    for (const QString &file : qAsConst(files))
        IniStore::removeTabFile(file);
    model()->syncWithFiles();
    return std::nullopt;
}
