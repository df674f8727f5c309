#ifndef IMPORTPLAN_H
#define IMPORTPLAN_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What taking over many programs at once adds to the tabs, worked out before
// anything is written: which tab each program goes to, under which name,
// which tabs are made for them, and what cannot be taken and why. Pure
// logic: it reads no file and writes none, so the caller shows the plan,
// then stores it (each entry as name|path||, IniStore::joinEntry) and makes
// the new tabs.
//
// The rules are those of adding entries one by one:
// - A tab holds at most Rules::maxEntriesPerTab entries. What does not fit
//   goes on to the tab "<Name> 2", then "<Name> 3", ..., each an existing
//   tab of that name (letter case ignored) or a new one, as long as there
//   are fewer than Rules::maxTabs tabs; what still finds no place is
//   reported.
// - A name is used once per tab, letter case ignored, as the entry dialog
//   demands: a repeated name gets " (2)", " (3)", ... (the first free one).
// - A program is not added where it already is: when the target tab or one
//   of its continuation tabs ("<Name> 2", ...) holds the same path, or an
//   earlier choice of the same plan puts it there. Paths are compared as
//   the system compares file names (StoredPath::samePath).
// - A new tab's name must be usable as a file name (Rules::isUsableTabName,
//   the launcher's TabNames::isUsableAsFileName).
// - Names are made storable (ProgramIntake::storableName); a path that is
//   empty or holds "|" or a line break cannot be stored and is reported.
namespace ImportPlan {

struct Program
{
    QString name;
    QString path;
};

// The programs chosen from one group of the catalog and where they go.
struct GroupChoice
{
    // The group's name, for the report.
    QString group;
    // An existing tab (letter case ignored), or the name of a new tab;
    // usually the group's own name.
    QString targetTab;
    QList<Program> programs;
};

// A tab as it is now: its name and its entries' names and paths, in order.
struct ExistingTab
{
    QString name;
    QList<Program> entries;
};

// The launcher's limits and its test for tab names (IniStore::MaxTabs,
// IniStore::MaxEntriesPerTab, TabNames::isUsableAsFileName); all three are
// needed: without the test no tab name is usable.
struct Rules
{
    int maxTabs = 0;
    int maxEntriesPerTab = 0;
    std::function<bool(const QString &name)> isUsableTabName;
};

enum class SkipReason {
    AlreadyInTab,    // `tab` holds the same path, or will from this plan
    NoRoom,          // `tab` is full and no further tab may be made
    UnusableTabName, // `tab` cannot be a tab's name
    UnstorablePath,  // empty, or holds "|" or a line break
};

struct Skipped
{
    Program program;
    QString group;
    QString tab;
    SkipReason reason = SkipReason::AlreadyInTab;
    // What the user reads about it, German.
    QString message;
};

struct TabPlan
{
    QString name;
    bool isNew = false;
    // In the order they are to be appended; names already made unique.
    QList<Program> append;
};

struct Plan
{
    // The tabs that get entries, in the order they were first given one.
    // New tabs go after the existing ones in this order.
    QList<TabPlan> tabs;
    QList<Skipped> skipped;

    int addedCount() const;
    int newTabCount() const;
};

// The plan for `choices`, taken group after group and each group's
// programs in order, against the tabs `tabs` as they are now.
Plan compute(const QList<GroupChoice> &choices, const QList<ExistingTab> &tabs, const Rules &rules);

// The tab of `tabNames` (the user's tabs as they are now) that a group of
// the catalog fits, as it is spelled there; empty when none does, and the
// group's programs then go to a new tab of the group's name. First the tab
// of the group's own name (letter case ignored), else the tab whose name
// means the same: one table of names that mean the same ("Büro", "Office",
// "Bürosoftware"; "Zubehör", "Dienstprogramme", "System", "Tools"; ...),
// letter case ignored, whose first names are the launcher's standard tabs.
// Where several tabs fit, the one whose name comes first in the table.
// Only names count: a tab the user renamed fits by its new name.
QString fittingTab(const QString &group, const QStringList &tabNames);

// Which tab holds a program now: by its path, compared as the plan compares
// paths (StoredPath::comparisonKey), so a program is known again however
// its path is spelled.
class Holdings
{
public:
    Holdings() = default;
    explicit Holdings(const QList<ExistingTab> &tabs);

    // The first of the tabs that holds `path`; empty when none does.
    QString tabHolding(const QString &path) const;

private:
    QHash<QString, QString> m_tabs; // comparison key -> tab name
};

} // namespace ImportPlan

#endif
