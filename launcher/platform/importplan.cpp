/*
 * Works out which programs go into which tabs, and changes no tab itself: the result is a plan of
 * additions, plus the programs left out with a German message saying why. compute() copies the
 * existing tabs into working tabs inside one Planner and feeds it the choices in order, so a
 * program placed early already counts for names, paths and room when a later one is looked at. A
 * full tab carries on in numbered tabs after it. Separate from that, fittingTab() finds a tab for
 * a group by name or meaning, and Holdings tells which tab has a path already.
 */
#include "importplan.h"

#include "programintake.h"
#include "storedpath.h"

#include <QSet>

namespace ImportPlan {

namespace {
// German quotation marks, low before and high after the text, for the messages below.
QString quoted(const QString &text)
{
    return QStringLiteral("\u201E") + text + QStringLiteral("\u201C");
}

// A path of blanks alone counts as empty; blanks around a real path do not matter here and stay in
// it.
bool isStorablePath(const QString &path)
{
    return !path.trimmed().isEmpty() && !path.contains(QLatin1Char('|')) && !path.contains(QLatin1Char('\n'))
        && !path.contains(QLatin1Char('\r'));
}

// A tab while the plan is made: what it holds now and what the plan adds.
struct WorkTab
{
    QString name;
    bool isNew = false;
    int entryCount = 0;
    QSet<QString> names; // case-folded
    QSet<QString> paths; // StoredPath::comparisonKey
    // Index of this tab in Plan::tabs; -1 until the first program is appended to it.
    int planIndex = -1;
};

// Keeps m_tabs and m_plan in step: append() changes both together, while a skipped program leaves
// the working tabs as they were.
class Planner
{
public:
    Planner(const QList<ExistingTab> &tabs, const Rules &rules)
        : m_rules(rules)
    {
        for (const ExistingTab &tab : tabs) {
            WorkTab work;
            work.name = tab.name;
            // Counted from the entries, not from the sets below, which merge equal names and
            // paths: two entries with the same path still take two places.
            work.entryCount = tab.entries.size();
            for (const Program &entry : tab.entries) {
                work.names.insert(entry.name.toCaseFolded());
                work.paths.insert(StoredPath::comparisonKey(entry.path));
            }
            m_tabs << work;
        }
    }

    // The checks run from path to tab name to duplicate, and the first that fails gives the one
    // reason reported. Only a program that passes all three reaches place().
    void take(const GroupChoice &choice)
    {
        const int existing = find(choice.targetTab);
        // An existing tab lends its own spelling, so the target "spiele" goes on as "Spiele" in
        // the plan and in the messages.
        const QString base = existing >= 0 ? m_tabs.at(existing).name : choice.targetTab;
        // isUsableTabName is tested for being set before it is called. Without it no target is
        // usable, which is why place() can call it unchecked.
        const bool usable = !base.isEmpty() && m_rules.isUsableTabName && m_rules.isUsableTabName(base);
        // A copy, because the name is replaced before the program goes into the plan or the
        // skipped list.
        for (Program program : choice.programs) {
            program.name = ProgramIntake::entryName(program.name, program.path);
            if (!isStorablePath(program.path)) {
                skip(program, choice.group, base, SkipReason::UnstorablePath,
                     QStringLiteral("%1 wurde nicht übernommen: sein Pfad ist leer oder enthält das Zeichen | "
                                    "oder einen Zeilenumbruch.")
                         .arg(quoted(program.name)));
                continue;
            }
            if (!usable) {
                skip(program, choice.group, base, SkipReason::UnusableTabName,
                     QStringLiteral("%1 wurde nicht übernommen: %2 kann kein Tabname sein. Er darf keines der "
                                    "Zeichen / \\ : * ? \" < > | enthalten, nicht nur aus Punkten oder "
                                    "Leerzeichen bestehen und nicht main, CON, NUL oder ähnlich heißen.")
                         .arg(quoted(program.name), quoted(base)));
                continue;
            }
            const QString key = StoredPath::comparisonKey(program.path);
            // Looks through the numbered tabs too: a program in "Spiele 2" is not added to
            // "Spiele" again. Since append() records the path, this also catches a program chosen
            // twice for the same target.
            const int holder = chainTabHolding(base, key);
            if (holder >= 0) {
                skip(program, choice.group, m_tabs.at(holder).name, SkipReason::AlreadyInTab,
                     QStringLiteral("%1 steht schon im Tab %2.")
                         .arg(quoted(program.name), quoted(m_tabs.at(holder).name)));
                continue;
            }
            place(program, choice.group, base, key);
        }
    }

    Plan plan() const { return m_plan; }

private:
    int find(const QString &name) const
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // The tabs that carry on a full tab `base`: "<base> 2", "<base> 3", ...
    static QString chainName(const QString &base, int link)
    {
        return link == 1 ? base : base + QLatin1Char(' ') + QString::number(link);
    }

    // For the base "Spiele", "Spiele 2" belongs to the chain, but "Spiele 1" does not, as link 1
    // is the bare name. Building the name again from the number and comparing also keeps out
    // "Spiele 02", which toInt() reads as 2.
    bool isInChain(const QString &base, const QString &name) const
    {
        if (name.compare(base, Qt::CaseInsensitive) == 0)
            return true;
        // The length check comes first: it makes at(base.size()) a valid position and leaves at
        // least one character after the blank.
        if (name.size() <= base.size() + 1 || !name.startsWith(base, Qt::CaseInsensitive)
            || name.at(base.size()) != QLatin1Char(' '))
            return false;
        bool number = false;
        const int link = name.mid(base.size() + 1).toInt(&number);
        return number && link >= 2 && chainName(base, link).compare(name, Qt::CaseInsensitive) == 0;
    }

    int chainTabHolding(const QString &base, const QString &pathKey) const
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs.at(i).paths.contains(pathKey) && isInChain(base, m_tabs.at(i).name))
                return i;
        }
        return -1;
    }

    // Walks the chain from the base upwards and uses the first tab with room. Say 9 of 10 allowed
    // tabs exist and "Spiele" is full: link 1 is passed over, link 2 is missing and gets made as
    // the tenth tab. The next program finds "Spiele 2" there and joins it.
    void place(Program program, const QString &group, const QString &base, const QString &pathKey)
    {
        QString lastFull; // the last tab of the chain there is, full
        // Each link of the chain is either there or the one new tab made,
        // so the chain never runs longer than the tabs there may be.
        const int longest = qMax(m_tabs.size(), m_rules.maxTabs) + 1;
        for (int link = 1; link <= longest; ++link) {
            const QString name = chainName(base, link);
            int index = find(name);
            if (index >= 0) {
                if (m_tabs.at(index).entryCount >= m_rules.maxEntriesPerTab || !m_rules.isUsableTabName(name)) {
                    lastFull = m_tabs.at(index).name;
                    continue;
                }
            } else {
                if (!m_rules.isUsableTabName(name))
                    continue;
                if (m_tabs.size() >= m_rules.maxTabs)
                    break;
                WorkTab tab;
                tab.name = name;
                tab.isNew = true;
                // From here on find() sees the new tab, so later programs and groups fill it
                // instead of making another of that name.
                m_tabs << tab;
                index = m_tabs.size() - 1;
            }
            append(index, program, pathKey);
            return;
        }
        const QString tabs = QString::number(m_rules.maxTabs);
        // Still empty only if the base tab itself is missing and could not be made; had it been
        // there, it would have taken the program or been noted in lastFull.
        if (lastFull.isEmpty()) {
            skip(program, group, base, SkipReason::NoRoom,
                 QStringLiteral("%1 wurde nicht übernommen: es gibt schon %2 Tabs, der Tab %3 kann nicht mehr "
                                "angelegt werden.")
                     .arg(quoted(program.name), tabs, quoted(base)));
            return;
        }
        skip(program, group, lastFull, SkipReason::NoRoom,
             QStringLiteral("%1 wurde nicht übernommen: der Tab %2 ist voll (%3 Programme) und es gibt schon %4 "
                            "Tabs.")
                 .arg(quoted(program.name), quoted(lastFull), QString::number(m_rules.maxEntriesPerTab), tabs));
    }

    void append(int index, Program program, const QString &pathKey)
    {
        // The reference holds because nothing in this method adds to m_tabs.
        WorkTab &tab = m_tabs[index];
        const QString name = program.name;
        // Each try starts from the unchanged name, so suffixes do not pile up: with "Editor" and
        // "Editor (2)" taken, the program becomes "Editor (3)". Case is ignored, as the set holds
        // folded names.
        for (int number = 2; tab.names.contains(program.name.toCaseFolded()); ++number)
            program.name = QStringLiteral("%1 (%2)").arg(name).arg(number);
        tab.names.insert(program.name.toCaseFolded());
        tab.paths.insert(pathKey);
        ++tab.entryCount;
        // A tab enters the plan with its first program, so untouched tabs do not appear, and the
        // plan's order is that of first use.
        if (tab.planIndex < 0) {
            tab.planIndex = m_plan.tabs.size();
            m_plan.tabs << TabPlan{tab.name, tab.isNew, {}};
        }
        m_plan.tabs[tab.planIndex].append << program;
    }

    // `tab` is the tab the message is about: the target, the one already holding the program, or
    // the last full one of the chain.
    void skip(const Program &program, const QString &group, const QString &tab, SkipReason reason,
              const QString &message)
    {
        m_plan.skipped << Skipped{program, group, tab, reason, message};
    }

    // Only a reference: the rules must outlive the planner, as they do within compute().
    const Rules &m_rules;
    // The existing tabs in the order given, then the new ones. None is removed, so an index stays
    // valid.
    QList<WorkTab> m_tabs;
    Plan m_plan;
};
} // namespace

int Plan::addedCount() const
{
    int count = 0;
    for (const TabPlan &tab : tabs)
        count += tab.append.size();
    return count;
}

int Plan::newTabCount() const
{
    int count = 0;
    for (const TabPlan &tab : tabs)
        count += tab.isNew ? 1 : 0;
    return count;
}

// The order of the choices matters: earlier groups get the free places and the remaining new tabs
// first.
Plan compute(const QList<GroupChoice> &choices, const QList<ExistingTab> &tabs, const Rules &rules)
{
    Planner planner(tabs, rules);
    for (const GroupChoice &choice : choices)
        planner.take(choice);
    return planner.plan();
}

namespace {
// Names that mean the same, each list led by the standard tab of its kind
// (IniStore::defaultTabNames) where there is one: the groups of the desktop
// menus (ProgramCatalog's German names and the categories they stand for),
// the Start menu's usual folders in German and English, and the names
// users give such tabs. A name is in one list at most.
const QList<QStringList> &sameMeanings()
{
    static const QList<QStringList> table{
        {QStringLiteral("Office"), QStringLiteral("Büro"), QStringLiteral("Bürosoftware"),
         QStringLiteral("Büroprogramme"), QStringLiteral("Office-Programme")},
        {QStringLiteral("Tools"), QStringLiteral("Werkzeuge"), QStringLiteral("Zubehör"),
         QStringLiteral("Dienstprogramme"), QStringLiteral("Utilities"), QStringLiteral("Utility"),
         QStringLiteral("Accessories"), QStringLiteral("System"), QStringLiteral("Systemprogramme"),
         QStringLiteral("Systemwerkzeuge"), QStringLiteral("Einstellungen"), QStringLiteral("Settings"),
         QStringLiteral("Verwaltung"), QStringLiteral("Windows-Zubehör"), QStringLiteral("Windows-System"),
         QStringLiteral("Windows-Verwaltungsprogramme"), QStringLiteral("Windows Accessories"),
         QStringLiteral("Windows System"), QStringLiteral("Windows Administrative Tools")},
        {QStringLiteral("Spiele"), QStringLiteral("Games"), QStringLiteral("Game"), QStringLiteral("Spiel")},
        {QStringLiteral("Internet"), QStringLiteral("Netzwerk"), QStringLiteral("Network"),
         QStringLiteral("Kommunikation")},
        {QStringLiteral("Grafik"), QStringLiteral("Graphics"), QStringLiteral("Bildbearbeitung")},
        {QStringLiteral("AudioVisuell"), QStringLiteral("Multimedia"), QStringLiteral("Audio"),
         QStringLiteral("Video"), QStringLiteral("AudioVideo"), QStringLiteral("Unterhaltungsmedien"),
         QStringLiteral("Medien"), QStringLiteral("Musik")},
        {QStringLiteral("Programmierung"), QStringLiteral("Entwicklung"), QStringLiteral("Development"),
         QStringLiteral("Programming"), QStringLiteral("Softwareentwicklung")},
        {QStringLiteral("Sicherheit"), QStringLiteral("Security"), QStringLiteral("Virenschutz")},
        {QStringLiteral("Brenner"), QStringLiteral("Brennen"), QStringLiteral("Burning")},
        {QStringLiteral("Treiber"), QStringLiteral("Drivers")},
        {QStringLiteral("Bildung"), QStringLiteral("Education"), QStringLiteral("Lernen"),
         QStringLiteral("Lernprogramme")},
        {QStringLiteral("Wissenschaft"), QStringLiteral("Science")},
        // What the system leaves ungrouped goes where the programs of no
        // particular kind are.
        {QStringLiteral("Programme"), QStringLiteral("Anwendungen"), QStringLiteral("Programs"),
         QStringLiteral("Applications"), QStringLiteral("Sonstige"), QStringLiteral("Startmenü")},
    };
    return table;
}

// Ignores case, unlike a plain QStringList::indexOf(); -1 when the name is not there.
int indexOf(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

// Returns the tab in its own spelling, or an empty string when nothing fits. With the tabs
// "Werkzeuge" and "Tools", the group "Utilities" goes to "Tools", since the order of the meanings
// decides and not that of the tabs.
QString fittingTab(const QString &group, const QStringList &tabNames)
{
    const QString name = group.trimmed();
    // A tab of the group's own name comes before the table: "Games" stays in a tab "Games" even if
    // there is a "Spiele" as well.
    const int own = indexOf(tabNames, name);
    if (own >= 0)
        return tabNames.at(own);
    for (const QStringList &meanings : sameMeanings()) {
        if (indexOf(meanings, name) < 0)
            continue;
        for (const QString &meaning : meanings) {
            const int tab = indexOf(tabNames, meaning);
            if (tab >= 0)
                return tabNames.at(tab);
        }
        // No other list needs a look, because a name stands in one list at most.
        return QString();
    }
    return QString();
}

Holdings::Holdings(const QList<ExistingTab> &tabs)
{
    for (const ExistingTab &tab : tabs) {
        for (const Program &entry : tab.entries) {
            if (entry.path.trimmed().isEmpty())
                continue; // leads to no program
            const QString key = StoredPath::comparisonKey(entry.path);
            // With the same program in several tabs, the first tab given is the one reported.
            if (!m_tabs.contains(key))
                m_tabs.insert(key, tab.name);
        }
    }
}

// Answers from the tabs as they were at construction, with an empty string for a path none of them
// holds.
QString Holdings::tabHolding(const QString &path) const
{
    return m_tabs.value(StoredPath::comparisonKey(path));
}

} // namespace ImportPlan
