/*
 * Adds what only a conflict copy holds to the tab's file or to main.ini, as one undoable step. The
 * first run checks that the copy is unchanged, reads it into memory, merges it and then moves it
 * aside; a redo merges from memory, since the copy is no longer at its path. Each merge records
 * what it really added, and undo removes just that. The kind of the copy decides throughout
 * whether tabs or entries are handled. The view is synced after a merge or a removal even when the
 * step is refused, as the files may have changed meanwhile.
 */
#include "conflictcommand.h"

#include "backups.h"
#include "edithistory.h"
#include "refusals.h"
#include "tabmodel.h"

#include <QFileInfo>

namespace {
QString fileName(const ConflictCopies::Copy &copy)
{
    return QFileInfo(copy.path).fileName();
}

QString nothingNew(const ConflictCopies::Copy &copy)
{
    return QStringLiteral("„%1“ enthält nichts, was nicht schon da ist.").arg(fileName(copy));
}
} // namespace

ConflictCommand::ConflictCommand(EditHistory &history, TabModel *model, const ConflictCopies::Copy &copy)
    : FileCommand(history, model, QStringLiteral("Übernehmen aus „%1“").arg(fileName(copy)))
    , m_history(history)
    , m_copy(copy)
{
}

// Names what a merge could add, each thing once. Tabs are compared by name without regard to case:
// if the copy lists "Games" and "games" and main.ini has neither, one name is returned. Entries
// are compared whole, so one that differs from a held entry in some compared part counts as new
// even under the same name, and a name can then appear twice.
QStringList ConflictCommand::onlyInCopy(const ConflictCopies::Copy &copy)
{
    QStringList names;
    if (copy.kind == ConflictCopies::Kind::MainIni) {
        const QStringList listed = IniStore::tabNames(IniStore::mainIniPath());
        for (const IniStore::Tab &tab : IniStore::tabsOfCopy(copy.path)) {
            if (!listed.contains(tab.name, Qt::CaseInsensitive) && !names.contains(tab.name, Qt::CaseInsensitive))
                names << tab.name;
        }
    } else if (copy.kind == ConflictCopies::Kind::Tab) {
        const std::optional<IniStore::Tab> tab = IniStore::tab(IniStore::mainIniPath(), copy.tabName);
        if (!tab)
            return names;
        const QList<IniStore::Entry> held = IniStore::entries(tab->file);
        QList<IniStore::Entry> seen;
        for (const IniStore::Entry &entry : IniStore::entries(copy.path)) {
            if (!held.contains(entry) && !seen.contains(entry)) {
                seen << entry;
                names << entry.name;
            }
        }
    }
    return names;
}

// Looked up on each call, because the tab may have been renamed or closed between the first run,
// an undo and a redo.
QString ConflictCommand::tabFile() const
{
    const std::optional<IniStore::Tab> tab = tabNow(m_copy.tabName);
    return tab ? tab->file : QString();
}

ConflictCommand::Refusal ConflictCommand::merge()
{
    if (m_copy.kind == ConflictCopies::Kind::MainIni) {
        m_addedTabs = IniStore::mergeTabs(IniStore::mainIniPath(), m_copyTabs);
        show();
        // Refusal is spelled out because a plain text and nullopt have no common type in a
        // conditional expression.
        return m_addedTabs.isEmpty() ? Refusal(Refusals::tabsChanged()) : std::nullopt;
    }
    const QString file = tabFile();
    if (file.isEmpty())
        return Refusals::tabGone(m_copy.tabName);
    m_addedEntries = IniStore::mergeEntries(file, m_copyEntries);
    show();
    // Nothing added has two causes that need different messages: the tab has no room left, or it
    // changed meanwhile.
    if (m_addedEntries.isEmpty())
        return IniStore::entries(file).size() >= IniStore::MaxEntriesPerTab ? Refusals::tabFull()
                                                                             : Refusals::tabChanged(m_copy.tabName);
    return std::nullopt;
}

ConflictCommand::Refusal ConflictCommand::takeFirst()
{
    // Taken as it was offered, or not at all: a copy changed since is
    // offered again as it is now.
    if (!m_copy.isUnchanged())
        return QStringLiteral("„%1“ wurde inzwischen geändert oder entfernt.").arg(fileName(m_copy));
    // Counted before merging, since afterwards the merged items would no longer be missing. If 5
    // entries were wanted and 3 were added, the step still succeeds and the user is told that not
    // all were taken.
    int wanted = 0;
    if (m_copy.kind == ConflictCopies::Kind::MainIni) {
        m_copyTabs = IniStore::tabsOfCopy(m_copy.path);
        wanted = onlyInCopy(m_copy).size();
    } else {
        if (tabFile().isEmpty())
            return Refusals::tabGone(m_copy.tabName);
        m_copyEntries = IniStore::entries(m_copy.path);
        wanted = onlyInCopy(m_copy).size();
    }
    // The view is synced here too: what the copy offered may have reached the files by another way
    // since.
    if (wanted == 0) {
        show();
        return nothingNew(m_copy);
    }
    if (const Refusal refusal = merge())
        return refusal;
    const int added = m_copy.kind == ConflictCopies::Kind::MainIni ? m_addedTabs.size() : m_addedEntries.size();
    if (added < wanted)
        m_history.tell(m_copy.kind == ConflictCopies::Kind::MainIni
                           ? QStringLiteral("Von „%1“ wurden nicht alle Tabs übernommen. %2")
                                 .arg(fileName(m_copy), Refusals::tooManyTabs())
                           : QStringLiteral("Von „%1“ wurden nicht alle Einträge übernommen: Der Tab „%2“ ist voll.")
                                 .arg(fileName(m_copy), m_copy.tabName));
    // Kept, never deleted; a notice tells when it cannot be moved.
    Backups::keepAside(m_copy.path);
    return std::nullopt;
}

ConflictCommand::Refusal ConflictCommand::apply()
{
    return isFirstRun() ? takeFirst() : merge();
}

ConflictCommand::Refusal ConflictCommand::revert()
{
    const QString mainIni = IniStore::mainIniPath();
    if (m_copy.kind == ConflictCopies::Kind::MainIni) {
        // Uses the names that the last merge added, not all that the copy listed, so tabs that
        // were already there are left alone.
        const Refusal refusal = refusalFor(IniStore::removeTabs(mainIni, m_addedTabs), Refusals::tabsChanged());
        show();
        return refusal;
    }
    // Nothing is taken back unless every entry is still there as it came.
    const QString file = tabFile();
    if (file.isEmpty())
        return Refusals::tabGone(m_copy.tabName);
    const QList<IniStore::Entry> there = IniStore::entries(file);
    for (const IniStore::Entry &entry : qAsConst(m_addedEntries)) {
        if (!there.contains(entry))
            return Refusals::entryChanged(entry.name);
    }
    // A smaller number means that not everything went, so the undo is refused, with an empty text.
    const bool taken = IniStore::removeAppendedEntries(file, m_addedEntries).size() == m_addedEntries.size();
    show();
    return taken ? std::nullopt : Refusal(QString());
}

void ConflictCommand::show()
{
    model()->syncWithFiles();
    // value(0) gives an empty name when no tab was added, and then no tab is asked for.
    const QString shown = m_copy.kind == ConflictCopies::Kind::MainIni ? m_addedTabs.value(0) : m_copy.tabName;
    if (!shown.isEmpty())
        model()->requestShow(shown);
}
