/*
 * Takes entries out of the tab files and puts them back as one undo step over several groups, each
 * a tab name with its removed entries. apply() and revert() look up each tab's file anew, go on
 * past a tab or entry that fails, and return the last refusal they met. The records in the groups
 * are kept up to date by both, so each starts from what the other left.
 */
#include "prunecommand.h"

#include "refusals.h"
#include "tabmodel.h"

namespace {
constexpr int PruneId = 0x5052; // any number of its own
} // namespace

PruneCommand::PruneCommand(EditHistory &history, TabModel *model, const QString &tabName,
                           const QList<IniStore::RemovedEntry> &removed, const QString &backupFolder)
    : FileCommand(history, model, QStringLiteral("Entfernen der Einträge, deren Programm fehlt"))
    , m_groups{Group{tabName, removed}}
{
    auto backup = std::make_shared<HeldBackup>();
    backup->hold(backupFolder);
    m_backups << backup;
}

int PruneCommand::id() const
{
    return PruneId;
}

bool PruneCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const PruneCommand *>(other);
    if (!later)
        return false;
    // The groups are appended, so names() lists the earlier clean-up first. The backups are shared
    // pointers: this step keeps them held once the other command is deleted.
    m_groups += later->m_groups;
    m_backups += later->m_backups;
    return true;
}

QStringList PruneCommand::names() const
{
    QStringList names;
    for (const Group &group : m_groups) {
        for (const IniStore::RemovedEntry &entry : group.entries)
            names << entry.entry.name;
    }
    return names;
}

QString PruneCommand::fileNow(const QString &tabName)
{
    const std::optional<IniStore::Tab> tab = tabNow(tabName);
    return tab ? tab->file : QString();
}

PruneCommand::Refusal PruneCommand::apply()
{
    // The start-up has removed them already.
    if (isFirstRun())
        return std::nullopt;
    Refusal refusal;
    for (Group &group : m_groups) {
        const QString file = fileNow(group.tabName);
        if (file.isEmpty()) {
            refusal = Refusals::tabGone(group.tabName);
            continue;
        }
        // Last first: each then still has the neighbours it is put back between.
        for (int i = group.entries.size() - 1; i >= 0; --i) {
            IniStore::RemovedEntry &where = group.entries[i];
            const IniStore::Entry entry = where.entry;
            // A refusal with an empty text still counts as one, unlike std::nullopt.
            const IniStore::Outcome outcome = IniStore::removeEntry(file, {where.position, entry}, &where);
            // One changed by someone else meanwhile stays as it is now.
            if (outcome == IniStore::Outcome::NotSaved)
                refusal = QString();
        }
        // Also after a refusal, since other entries of the group may have gone from the file.
        model()->reloadTab(group.tabName);
    }
    return refusal;
}

PruneCommand::Refusal PruneCommand::revert()
{
    Refusal refusal;
    for (Group &group : m_groups) {
        const QString file = fileNow(group.tabName);
        if (file.isEmpty()) {
            refusal = Refusals::tabGone(group.tabName);
            continue;
        }
        // The mirror of apply(): where A stood before B, B went first and A last, so A returns
        // first and B can find it as its neighbour again.
        for (IniStore::RemovedEntry &where : group.entries) {
            int position = 0;
            const IniStore::PutBack outcome = IniStore::putBackEntry(file, where, &position);
            // The place it really took, which the next apply() passes to removeEntry().
            if (outcome == IniStore::PutBack::Done)
                where.position = position;
            else
                refusal = refusalFor(outcome, group.tabName, where.entry.name);
        }
        model()->reloadTab(group.tabName);
    }
    if (!m_groups.isEmpty())
        model()->requestShow(m_groups.first().tabName);
    return refusal;
}
