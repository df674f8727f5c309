/*
 * Replaces the tabs with the default ones and can bring the former ones back from a backup made
 * just before. Both directions put the step that can lose something after the checks or copies
 * that protect it. The backup's folder, held in m_backup, is what links a reset to its undoing. An
 * empty optional reports success, a text the reason for a refusal, and an empty text a failure
 * without words of its own.
 */
#include "standardtabscommand.h"

#include "backups.h"
#include "inistore.h"
#include "tabmodel.h"
#include "refusals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// An empty file of a default tab, as a reset leaves them to be filled.
bool isEmptyDefaultFile(const QString &file)
{
    const QFileInfo info(file);
    // The file is read for entries only after it has proved to be a file with a default name.
    return info.isFile() && IniStore::defaultTabNames().contains(info.completeBaseName())
        && IniStore::entryValues(file).isEmpty();
}
} // namespace

StandardTabsCommand::StandardTabsCommand(EditHistory &history, TabModel *model)
    : FileCommand(history, model, QStringLiteral("Zurücksetzen auf die Standard-Tabs"))
{
}

StandardTabsCommand::Refusal StandardTabsCommand::apply()
{
    // Every file that can hold a former tab's entries: those named in Path,
    // those the tabs are, and those of the default names, so every default
    // tab starts empty even if a stray file of its name was left behind.
    const QString mainIni = IniStore::mainIniPath();
    const QStringList files = IniStore::resettableTabFiles(mainIni, model()->shownFiles());
    QList<Backups::Tab> former;
    // Read before main.ini is reset, which would no longer tell the former tabs.
    const QList<IniStore::Tab> shown = IniStore::shownTabs(mainIni);
    // A tab whose file is not among those to be deleted is recorded by name, with an empty file.
    for (const IniStore::Tab &tab : shown)
        former << Backups::Tab{tab.name, files.contains(tab.file) ? tab.file : QString()};
    const QString backup = Backups::create(QStringLiteral("Auf die Standard-Tabs zurückgesetzt"), former, files);
    if (backup.isEmpty())
        return QString(); // told; nothing is deleted
    // main.ini first: when it cannot be written, every file stays.
    if (!IniStore::resetMainIni(mainIni))
        return QString();
    for (const QString &file : files)
        QFile::remove(file);
    // Held only once the reset has gone through; after a redo this is the new backup, and the next
    // undo reads that one.
    m_backup.hold(backup);
    model()->showStoredTabs(IniStore::shownTabs(mainIni));
    model()->requestShow(model()->name(0));
    return std::nullopt;
}

// Checks first, changes after: the backup must be readable, the tab names free and the target
// files free or replaceable before the first file is touched.
StandardTabsCommand::Refusal StandardTabsCommand::revert()
{
    const QString folder = m_backup.folder();
    const QString formerMainIni = Backups::copyIn(folder, QFileInfo(IniStore::mainIniPath()).fileName());
    if (!Backups::read(folder) || formerMainIni.isEmpty())
        return Refusals::backupGone(folder);
    const QString mainIni = IniStore::mainIniPath();
    const QStringList defaults = IniStore::defaultTabNames();
    const QStringList former = IniStore::tabNames(formerMainIni);
    const QStringList listed = IniStore::tabNames(mainIni);
    // A default tab stands in the way only if it has entries. Another tab does so if it bears a
    // former tab's name, whatever its case: a new "Spiele" blocks a former "spiele", provided
    // neither is a default name.
    for (const QString &name : listed) {
        const bool isDefault = defaults.contains(name, Qt::CaseInsensitive);
        const std::optional<IniStore::Tab> tab = isDefault ? tabNow(name) : std::nullopt;
        if (tab && !IniStore::entryValues(tab->file).isEmpty())
            return QStringLiteral("Der Tab „%1“ hat inzwischen Einträge.").arg(name);
        if (!isDefault && former.contains(name, Qt::CaseInsensitive))
            return Refusals::tabNameTaken(name);
    }
    const QDir workingDirectory(IniStore::workingDirectory());
    const QStringList copies = Backups::tabFileCopies(folder);
    QStringList replaced;
    for (const QString &name : copies) {
        const QString target = workingDirectory.filePath(name);
        if (isEmptyDefaultFile(target))
            replaced << target;
        else if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            return Refusals::fileExists(target);
    }
    // Removed only after the loop above has passed every target, since a refusal at a later one
    // would otherwise come with files already deleted.
    for (const QString &target : qAsConst(replaced))
        QFile::remove(target);
    QStringList copied;
    for (const QString &name : copies) {
        const QString target = workingDirectory.filePath(name);
        const QString copy = Backups::copyIn(folder, name);
        if (copy.isEmpty() || !Backups::copyBack(copy, target)) {
            // Takes back the copies made so far, so that a failed undo does not leave former files
            // lying about without their tabs.
            for (const QString &file : qAsConst(copied))
                QFile::remove(file);
            return copy.isEmpty() ? Refusals::backupGone(folder) : QString();
        }
        copied << target;
    }
    // main.ini comes last, so it names the former tabs only when their files are back in place.
    const IniStore::Outcome outcome = IniStore::restoreFormerTabs(mainIni, formerMainIni);
    if (outcome != IniStore::Outcome::Done) {
        for (const QString &file : qAsConst(copied))
            QFile::remove(file);
        // Only a change of the tabs in the meantime gets a text here; another failure returns the
        // empty one.
        return outcome == IniStore::Outcome::Changed ? Refusals::tabsChanged() : QString();
    }
    model()->syncWithFiles();
    return std::nullopt;
}
