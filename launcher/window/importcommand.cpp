/*
 * Carries out an import plan as one undoable step. The constructor turns the plan into one TabStep
 * per tab, and the later operations share that list: takeFirst() stores what the files accept and
 * cuts each step's values down to it, revert() takes those values out again, and a redo through
 * apply() appends them once more. The first run may succeed in part, whereas redo and undo check
 * the steps before they write. describeTaken() must run after the values are cut down, since it
 * counts them.
 */
#include "importcommand.h"

#include "edithistory.h"
#include "entrypaths.h"
#include "inistore.h"
#include "tabmodel.h"
#include "refusals.h"

#include <QFileInfo>

#include <climits>

namespace {
// A report lists this many reasons at most; the rest are counted.
constexpr int ShownReasons = 12;
// The notice line names this many tabs at most; past them, the rest are
// counted together.
constexpr int NamedTabs = 4;

QString quoted(const QString &text)
{
    return QStringLiteral("\u201E") + text + QStringLiteral("\u201C");
}

QString stepName(const ImportPlan::Plan &plan)
{
    // With one program, the plan's first tab must be the one that holds it, as first() needs a
    // list that is not empty.
    const int count = plan.addedCount();
    if (count == 1)
        return QStringLiteral("Übernehmen von %1").arg(quoted(plan.tabs.first().append.first().name));
    return QStringLiteral("Übernehmen von %1 Programmen").arg(count);
}

QString report(int chosen, int added, const QStringList &untaken)
{
    QStringList lines{chosen == 1 ? QStringLiteral("Von 1 Programm wurden %1 übernommen.").arg(added)
                                  : QStringLiteral("Von %1 Programmen wurden %2 übernommen.").arg(chosen).arg(added)};
    // With 15 reasons the first 12 are listed and a last line counts the other 3.
    lines << untaken.mid(0, ShownReasons);
    if (untaken.size() > ShownReasons)
        lines << QStringLiteral("… und %1 weitere.").arg(untaken.size() - ShownReasons);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

ImportCommand::ImportCommand(EditHistory &history, TabModel *model, const ImportPlan::Plan &plan, int chosen)
    : FileCommand(history, model, stepName(plan))
    , m_history(history)
    , m_chosen(chosen)
{
    for (const ImportPlan::Skipped &skipped : plan.skipped)
        m_untaken << skipped.message;
    for (const ImportPlan::TabPlan &tab : plan.tabs) {
        TabStep step{tab.name, tab.isNew, false, {}};
        for (const ImportPlan::Program &program : tab.append)
            step.values << IniStore::Entry{program.name, EntryPaths::storable(program.path), QString(), QString()};
        m_steps << step;
    }
}

QString ImportCommand::fileOf(const TabStep &step)
{
    // main.ini is asked at each call, so a tab that addTab() has just made is found with the file
    // listed for it.
    const std::optional<IniStore::Tab> tab = tabNow(step.name);
    return tab ? tab->file : IniStore::tabFilePath(step.name);
}

ImportCommand::Refusal ImportCommand::takeFirst()
{
    const QString mainIni = IniStore::mainIniPath();
    int added = 0;
    for (TabStep &step : m_steps) {
        if (step.made) {
            // Asked before addTab(), so it tells of a file older than this step; revert() leaves
            // such a file in place.
            step.hadFile = QFileInfo::exists(IniStore::tabFilePath(step.name));
            switch (IniStore::addTab(mainIni, step.name)) {
            case IniStore::Outcome::Done:
                break;
            case IniStore::Outcome::Changed:
                step.made = false; // another launcher made it meanwhile; it takes them all the same
                break;
            case IniStore::Outcome::NotSaved:
                // A notice of the file layer says why.
                for (const IniStore::Entry &entry : qAsConst(step.values))
                    m_untaken << QStringLiteral("%1 wurde nicht übernommen: der Tab %2 konnte nicht angelegt werden.")
                                     .arg(quoted(entry.name), quoted(step.name));
                step.made = false;
                step.values.clear();
                continue;
            }
        }
        const QList<IniStore::Entry> stored = IniStore::appendEntries(fileOf(step), step.values);
        for (const IniStore::Entry &entry : qAsConst(step.values)) {
            if (!stored.contains(entry))
                m_untaken << QStringLiteral("%1 wurde nicht übernommen: der Tab %2 wurde inzwischen geändert oder "
                                           "konnte nicht gespeichert werden.")
                                 .arg(quoted(entry.name), quoted(step.name));
        }
        // From here on the values are what was really stored, so undo looks only for those: with 5
        // planned and 3 stored, it takes back 3.
        step.values = stored;
        added += stored.size();
    }
    show();
    m_taken = describeTaken(added);
    const QString told = m_untaken.isEmpty() ? QString() : report(m_chosen, added, m_untaken);
    m_untaken.clear();
    // Returned as a refusal, the report makes settle() drop the command; since this is the first
    // run, it is told without the step's name.
    if (added == 0)
        return told; // nothing to undo: no step
    if (!told.isEmpty())
        m_history.tell(told);
    return std::nullopt;
}

ImportCommand::Refusal ImportCommand::apply()
{
    if (isFirstRun())
        return takeFirst();
    // Again all of it, or nothing: the tabs it made must be free to make,
    // and every tab must have room for what it takes.
    const QString mainIni = IniStore::mainIniPath();
    const QStringList names = IniStore::tabNames(mainIni);
    QStringList made;
    // This loop only checks; the first write comes after it, so a refusal here leaves the files as
    // they were.
    for (const TabStep &step : qAsConst(m_steps)) {
        if (step.values.isEmpty())
            continue;
        if (step.made) {
            // A new name must differ from the listed ones in more than case, while an existing tab
            // is looked for below by its exact name.
            if (names.contains(step.name, Qt::CaseInsensitive))
                return Refusals::tabNameTaken(step.name);
            made << step.name;
        } else if (!names.contains(step.name)) {
            return Refusals::tabGone(step.name);
        }
        // A tab still to be made is counted as well, because fileOf() then gives the file of its
        // name, which may already hold entries.
        const QList<IniStore::Entry> there = IniStore::entries(fileOf(step));
        if (there.size() + step.values.size() > IniStore::MaxEntriesPerTab)
            return QStringLiteral("Der Tab „%1“ ist voll. %2").arg(step.name, Refusals::tabFull());
    }
    if (names.size() + made.size() > IniStore::MaxTabs)
        return Refusals::tooManyTabs();
    if (!made.isEmpty()) {
        if (const Refusal refusal = refusalFor(IniStore::insertTabs(mainIni, INT_MAX, made), Refusals::tabsChanged()))
            return refusal;
    }
    for (TabStep &step : m_steps) {
        if (!step.values.isEmpty())
            step.values = IniStore::appendEntries(fileOf(step), step.values);
    }
    show();
    return std::nullopt;
}

ImportCommand::Refusal ImportCommand::revert()
{
    // Nothing is taken back unless every entry is still there as it came.
    const QString mainIni = IniStore::mainIniPath();
    const QStringList names = IniStore::tabNames(mainIni);
    for (const TabStep &step : qAsConst(m_steps)) {
        if (step.values.isEmpty())
            continue;
        if (!names.contains(step.name))
            return Refusals::tabGone(step.name);
        const QList<IniStore::Entry> there = IniStore::entries(fileOf(step));
        for (const IniStore::Entry &entry : step.values) {
            if (!there.contains(entry))
                return Refusals::entryChanged(entry.name);
        }
    }
    QStringList emptied;
    // Runs parallel to `emptied`: same index, same tab. The paths are kept because once a tab is
    // off main.ini, fileOf() falls back to the file of its name.
    QStringList emptiedFiles;
    for (const TabStep &step : qAsConst(m_steps)) {
        const QString file = fileOf(step);
        if (IniStore::removeAppendedEntries(file, step.values).size() != step.values.size())
            return QString(); // a notice says why, or another launcher took them meanwhile
        if (step.made && IniStore::entryValues(file).isEmpty()) {
            emptied << step.name;
            emptiedFiles << file;
        }
    }
    // The tabs it made go with their entries, unless others filled them
    // meanwhile; the last tab there is stays.
    if (!emptied.isEmpty() && emptied.size() < names.size()
        && IniStore::removeTabs(mainIni, emptied) == IniStore::Outcome::Done) {
        // Reached only if a listed tab would remain: with 2 tabs listed and both emptied, neither
        // goes. A file is removed only after its tab was, and only if it was not there before the
        // first run.
        for (const TabStep &step : qAsConst(m_steps)) {
            const int made = emptied.indexOf(step.name);
            if (made >= 0 && !step.hadFile)
                IniStore::removeTabFile(emptiedFiles.at(made));
        }
    }
    model()->syncWithFiles();
    return std::nullopt;
}

QString ImportCommand::describeTaken(int added) const
{
    QList<const TabStep *> filled;
    for (const TabStep &step : m_steps) {
        if (!step.values.isEmpty())
            filled << &step;
    }
    if (filled.isEmpty())
        return QString();
    const auto into = [](const TabStep &step) {
        return (step.made ? QStringLiteral("in den neuen Tab %1") : QStringLiteral("in den Tab %1"))
            .arg(quoted(step.name));
    };
    if (filled.size() == 1) {
        const TabStep &step = *filled.first();
        if (added == 1)
            return QStringLiteral("%1 wurde %2 übernommen.").arg(quoted(step.values.first().name), into(step));
        return QStringLiteral("%1 Programme %2 übernommen.").arg(added).arg(into(step));
    }
    QStringList parts;
    // Up to 4 tabs are all named; from 5 on, 3 are named, so the last part covers at least 2 tabs
    // and the plural in its text fits.
    const int named = filled.size() > NamedTabs ? NamedTabs - 1 : filled.size();
    for (int i = 0; i < named; ++i) {
        const TabStep &step = *filled.at(i);
        parts << QStringLiteral("%1 %2")
                     .arg(step.values.size())
                     .arg(step.made ? QStringLiteral("in den neuen Tab %1").arg(quoted(step.name))
                                    : QStringLiteral("in %1").arg(quoted(step.name)));
    }
    if (named < filled.size()) {
        int rest = 0;
        for (int i = named; i < filled.size(); ++i)
            rest += filled.at(i)->values.size();
        // Tabs that took 3, 2, 1, 4 and 2 programs end in "6 in 2 weitere Tabs".
        parts << QStringLiteral("%1 in %2 weitere Tabs").arg(rest).arg(filled.size() - named);
    }
    // At least two parts exist here, since a single filled tab has returned above, so the joined
    // front part is not empty.
    const QString last = parts.takeLast();
    return QStringLiteral("%1 Programme übernommen: %2 und %3.").arg(added).arg(parts.join(QStringLiteral(", ")), last);
}

void ImportCommand::show()
{
    // Synced first: a tab made just now has to be in the model before it can be brought to the
    // front.
    model()->syncWithFiles();
    for (const TabStep &step : qAsConst(m_steps)) {
        if (!step.values.isEmpty()) {
            model()->requestShow(step.name);
            return;
        }
    }
}
