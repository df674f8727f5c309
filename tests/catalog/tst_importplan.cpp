// The plan for taking many programs over at once: the limits of 30 tabs of
// 50 entries with continuation tabs, names unique per tab, programs a tab
// already holds, and tab names and paths that cannot be stored. Before it:
// the tab a group of the catalog fits, and which tab holds a program.

#include "importplan.h"
#include "inistore.h"
#include "tabnames.h"

#include <QtTest>

using namespace ImportPlan;

// Lets QTest carry these types in data columns. Declaring the element type is enough for Qt to
// accept QList of it, which is what the columns hold. The macro has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(ExistingTab)
Q_DECLARE_METATYPE(GroupChoice)

namespace {
// Takes the limits from the launcher's own constants, while the rows below spell out results for
// 30 tabs of 50 entries. Changing either constant therefore means working the rows out again.
const Rules TheLaunchersRules{IniStore::MaxTabs, IniStore::MaxEntriesPerTab, TabNames::isUsableAsFileName};

// Programs "<prefix>1".."<prefix>n" at /p/<prefix>/1 ...
QList<Program> programs(const QString &prefix, int count, int first = 1)
{
    // The prefix goes into the path as well as the name, so two calls with one prefix give the
    // same programs. Choices meant to add up in one tab need different prefixes, or the second lot
    // is skipped as already there.
    QList<Program> list;
    for (int i = first; i < first + count; ++i)
        list << Program{prefix + QString::number(i), QStringLiteral("/p/%1/%2").arg(prefix).arg(i)};
    return list;
}

// Programs given as "name=path".
QList<Program> listed(const QStringList &items)
{
    // Splits at the first '=' only, so a path may hold further ones. "B=" gives an empty path, and
    // "|=/c/tool.exe" a program named "|".
    QList<Program> list;
    for (const QString &item : items)
        list << Program{item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1)};
    return list;
}

// A tab of `count` entries that none of the chosen programs match.
ExistingTab filled(const QString &name, int count)
{
    // The "old <tab> " prefix keeps both names and paths apart from the chosen programs:
    // filled("Spiele", 3) holds "old Spiele 1" to "old Spiele 3". A match would rename or skip a
    // program and spoil the counts.
    return ExistingTab{name, programs(QStringLiteral("old ") + name + QLatin1Char(' '), count)};
}

QList<ExistingTab> manyTabs(int count)
{
    // One entry each leaves these tabs nearly empty, so a row that runs out of room here does so
    // because of the number of tabs. The count may exceed the limit, as a hand-edited folder can.
    QList<ExistingTab> tabs;
    for (int i = 1; i <= count; ++i)
        tabs << filled(QStringLiteral("Tab%1").arg(i), 1);
    return tabs;
}

// "Name* 3" for a new tab with three entries to add, "Name 2" for an existing one.
QString counts(const Plan &plan)
{
    // The last number is the amount added, not part of the tab's name: "Spiele 2" is two entries
    // for Spiele, "Spiele 2* 50" is fifty for the new tab "Spiele 2". checkPlan() counts the
    // stars, so they must mark new tabs and nothing else.
    QStringList parts;
    for (const TabPlan &tab : plan.tabs)
        parts << tab.name + (tab.isNew ? QStringLiteral("* ") : QStringLiteral(" "))
                + QString::number(tab.append.size());
    return parts.join(QStringLiteral(", "));
}

// "Name*: a, b | Other: c"
QString names(const Plan &plan)
{
    // Shows the names as the plan would store them, after cleaning and numbering, in the order
    // they are added. The star has the same meaning for checkPlan() as in counts().
    QStringList parts;
    for (const TabPlan &tab : plan.tabs) {
        QStringList entries;
        for (const Program &program : tab.append)
            entries << program.name;
        parts << tab.name + (tab.isNew ? QStringLiteral("*: ") : QStringLiteral(": "))
                + entries.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

QString reasonName(SkipReason reason)
{
    // Without a default label, a compiler that warns about unhandled enum values points here when
    // a reason is added. Such a reason would show as an empty text.
    switch (reason) {
    case SkipReason::AlreadyInTab: return QStringLiteral("already");
    case SkipReason::NoRoom: return QStringLiteral("no room");
    case SkipReason::UnusableTabName: return QStringLiteral("tab name");
    case SkipReason::UnstorablePath: return QStringLiteral("path");
    }
    return QString();
}

// "name@tab: reason", in the order they were skipped; equal neighbours
// as "name@tab: reason x3".
QStringList skips(const Plan &plan)
{
    // A line is built from the tab and the reason alone, so different programs skipped from one
    // tab for one reason merge into one line with a count. Only neighbours merge: the same line
    // coming back after another one starts a new run.
    QStringList lines;
    QString last;
    int repeated = 0;
    // Writes out the run that has just ended. Before the first skip `last` is empty and nothing is
    // written; a real line is never empty, since it holds at least the ": ".
    auto flush = [&] {
        if (!last.isEmpty())
            lines << (repeated > 1 ? last + QStringLiteral(" x%1").arg(repeated) : last);
    };
    for (const Skipped &skipped : plan.skipped) {
        const QString line = skipped.tab + QStringLiteral(": ") + reasonName(skipped.reason);
        if (line == last) {
            ++repeated;
            continue;
        }
        flush();
        last = line;
        repeated = 1;
    }
    // A run is written only when a different line follows, so the last one has to be written here.
    flush();
    return lines;
}

// The columns of every plan test: the tabs there are, the choices, the
// plan as the row's rendering shows it, and what is skipped.
void planColumns()
{
    // Has to run before the first newRow(). Rows fill the columns in this order, and checkPlan()
    // fetches them by these names and types, so a change here must be made there too.
    QTest::addColumn<QList<ExistingTab>>("tabs");
    QTest::addColumn<QList<GroupChoice>>("choices");
    QTest::addColumn<QString>("planned");
    QTest::addColumn<QStringList>("skipped");
}

// Computes the row's plan and compares it, shown by `render`, and what it
// skips; every chosen program is either added or skipped, and the new tabs
// are those marked new.
void checkPlan(QString (*render)(const Plan &))
{
    // QFETCH aborts the test when a name or type differs from planColumns().
    QFETCH(QList<ExistingTab>, tabs);
    QFETCH(QList<GroupChoice>, choices);
    QFETCH(QString, planned);
    QFETCH(QStringList, skipped);

    const Plan plan = compute(choices, tabs, TheLaunchersRules);
    // A failed QCOMPARE returns from this helper only, not from the test calling it. Tests
    // therefore call checkPlan() as their last step.
    QCOMPARE(render(plan), planned);
    QCOMPARE(skips(plan), skipped);
    int chosen = 0;
    for (const GroupChoice &choice : choices)
        chosen += choice.programs.size();
    // No program may vanish or count twice: with 120 chosen and one tab left to create, 50 are
    // added and 70 skipped. This catches losses that a row's rendering might not show.
    QCOMPARE(plan.addedCount() + plan.skipped.size(), chosen);
    // Expects one star per new tab in the row's text, so a tab name in a planned text must not
    // hold a star itself.
    QCOMPARE(plan.newTabCount(), planned.count(QLatin1Char('*')));
}
} // namespace

// QtTest runs the slots in the order they are declared and fills each test's rows from the slot of
// the same name ending in _data. A _data slot whose name no longer matches its test is not called,
// and the test's QFETCH then finds no data.
class TestImportPlan : public QObject
{
    Q_OBJECT

private slots:
    void tabsFillUpToTheLimits_data();
    void tabsFillUpToTheLimits();
    void namesAreUniquePerTab_data();
    void namesAreUniquePerTab();
    void programsAlreadyThereAreSkipped_data();
    void programsAlreadyThereAreSkipped();
    void whatCannotBeStoredIsReported_data();
    void whatCannotBeStoredIsReported();
    void skipsSayWhyInGerman();
    void nothingChosenPlansNothing();
    void groupsFitTheTabsThereAre_data();
    void groupsFitTheTabsThereAre();
    void holdingsKnowProgramsByPath_data();
    void holdingsKnowProgramsByPath();
};

// Each choice reads group, target tab, programs. Rows differ in how much room the target and its
// continuation tabs have, and expect the amounts as counts() writes them.
void TestImportPlan::tabsFillUpToTheLimits_data()
{
    planColumns();

    using Tabs = QList<ExistingTab>;
    using Choices = QList<GroupChoice>;
    QTest::newRow("a new tab named after the group")
        << Tabs{filled("Spiele", 3)} << Choices{{"Büro", "Büro", programs("b", 4)}} << "Büro* 4" << QStringList();
    // The existing tab's spelling wins over the choice's, so no second tab differing only in
    // letter case appears.
    QTest::newRow("an existing tab, its name in other letter case")
        << Tabs{filled("Büro", 3)} << Choices{{"Büro", "BÜRO", programs("b", 4)}} << "Büro 4" << QStringList();
    // 48 entries leave room for 2; of the other 58, 50 fill "Spiele 2" and 8 go to "Spiele 3".
    QTest::newRow("a full existing tab goes on in <Name> 2 and 3")
        << Tabs{filled("Spiele", 48)} << Choices{{"Spiele", "Spiele", programs("s", 60)}}
        << "Spiele 2, Spiele 2* 50, Spiele 3* 8" << QStringList();
    QTest::newRow("a new tab goes on in <Name> 2")
        << Tabs() << Choices{{"Spiele", "Spiele", programs("s", 51)}} << "Spiele* 50, Spiele 2* 1" << QStringList();
    // "spiele 2" counts as a continuation despite its lower case and takes 5 of the 10. The tab
    // made for the rest follows the spelling of the first tab.
    QTest::newRow("an existing continuation tab is filled first")
        << Tabs{filled("Spiele", 50), filled("spiele 2", 45)} << Choices{{"Spiele", "Spiele", programs("s", 10)}}
        << "spiele 2 5, Spiele 3* 5" << QStringList();
    // The gap at 2 is filled before the existing "Spiele 3" is used: 50 go into the new tab and
    // the other 5 join the 10 entries already there.
    QTest::newRow("a missing link of the chain is made again")
        << Tabs{filled("Spiele", 50), filled("Spiele 3", 10)} << Choices{{"Spiele", "Spiele", programs("s", 55)}}
        << "Spiele 2* 50, Spiele 3 5" << QStringList();
    // Only a plain number without leading zero continues a tab. Both lookalikes are empty, so the
    // entry would land in one of them if it were taken for a continuation.
    QTest::newRow("a tab named like a continuation of none is none")
        << Tabs{filled("Spiele", 50), filled("Spiele 2b", 0), filled("Spiele 02", 0)}
        << Choices{{"Spiele", "Spiele", programs("s", 1)}} << "Spiele 2* 1" << QStringList();
    // Room must not turn negative: 50 - 70 would otherwise upset the sharing out.
    QTest::newRow("a hand-edited tab with more than 50 entries is full")
        << Tabs{filled("Spiele", 70)} << Choices{{"Spiele", "Spiele", programs("s", 1)}} << "Spiele 2* 1"
        << QStringList();
    // The second group meets the tab planned for the first, under its spelling, and goes on
    // filling it: 30 + 20 make 50, and 10 are left over.
    QTest::newRow("two groups into one tab")
        << Tabs() << Choices{{"Büro", "Arbeit", programs("b", 30)}, {"Internet", "arbeit", programs("i", 30)}}
        << "Arbeit* 50, Arbeit 2* 10" << QStringList();
    // 29 tabs allow one more. It takes 50, and the remaining 70 would need a 31st.
    QTest::newRow("the 30th tab is the last one")
        << manyTabs(29) << Choices{{"Spiele", "Spiele", programs("s", 120)}} << "Spiele* 50"
        << QStringList{"Spiele: no room x70"};
    // The tab limit stops new tabs only. Tab7 still takes its two entries, and a choice that
    // failed does not end the plan for those after it.
    QTest::newRow("no new tab beside 30")
        << manyTabs(30) << Choices{{"Spiele", "Spiele", programs("s", 3)}, {"Büro", "Tab7", programs("b", 2)}}
        << "Tab7 2" << QStringList{"Spiele: no room x3"};
    // The skip names the tab as it is spelled there, "Voll", and not as the choice wrote it.
    QTest::newRow("a full tab among 30")
        << manyTabs(29) + Tabs{filled("Voll", 50)} << Choices{{"Spiele", "voll", programs("s", 2)}} << ""
        << QStringList{"Voll: no room x2"};
    QTest::newRow("hand-edited: more than 30 tabs")
        << manyTabs(31) << Choices{{"Spiele", "Spiele", programs("s", 1)}} << "" << QStringList{"Spiele: no room"};
    // The plan follows the choices, not the order of the existing tabs: B comes before A because
    // its choice comes first.
    QTest::newRow("tabs in the order they first got an entry")
        << Tabs{filled("A", 1), filled("B", 1)}
        << Choices{{"1", "B", programs("x", 1)}, {"2", "Neu", programs("y", 1)}, {"3", "A", programs("z", 1)}}
        << "B 1, Neu* 1, A 1" << QStringList();
}

void TestImportPlan::tabsFillUpToTheLimits()
{
    checkPlan(counts);
}

void TestImportPlan::namesAreUniquePerTab_data()
{
    planColumns();

    using Tabs = QList<ExistingTab>;
    using Choices = QList<GroupChoice>;
    // The paths differ, so all three are new programs. "editor" is given a capital letter first
    // and "EDITOR" stays as it is, but both clash with "Editor" when case is ignored, which leads
    // to (3) and (4).
    QTest::newRow("a name the tab holds, in any letter case")
        << Tabs{{"Werkzeug", listed({"Editor=/old/editor"})}}
        << Choices{{"Zubehör", "Werkzeug", listed({"Editor=/a", "editor=/b", "EDITOR=/c"})}}
        << "Werkzeug: Editor (2), Editor (3), EDITOR (4)" << QStringList();
    // 1 and 2 are taken by the old entries, so "Editor" becomes "Editor (3)". The chosen "Editor
    // (3)" then clashes with it and gets a number of its own behind the whole name, not (4).
    QTest::newRow("the first free number")
        << Tabs{{"Werkzeug", listed({"Editor (2)=/old/2", "editor=/old/1"})}}
        << Choices{{"Zubehör", "Werkzeug", listed({"Editor=/a", "Editor (3)=/b"})}}
        << "Werkzeug: Editor (3), Editor (3) (2)" << QStringList();
    // One place is left in the first tab, so the second Schach moves to the new tab and keeps its
    // plain name there.
    QTest::newRow("each tab on its own")
        << Tabs{filled("Spiele", 49)} << Choices{{"Spiele", "Spiele", listed({"Schach=/a", "Schach=/b"})}}
        << "Spiele: Schach | Spiele 2*: Schach" << QStringList();
    // A '|' or a line break turns into a space and outer spaces go. Where nothing is left, as with
    // "|", the name comes from the file: tool.exe gives "Tool".
    QTest::newRow("names made storable")
        << Tabs() << Choices{{"Büro", "Büro", listed({"a|b=/a", " two\nlines =/b", "|=/c/tool.exe"})}}
        << "Büro*: A b, Two lines, Tool" << QStringList();
    QTest::newRow("umlauts in other letter case, the first letter made upper case")
        << Tabs{{"Büro", listed({"Übersetzer=/old"})}} << Choices{{"Büro", "Büro", listed({"übersetzer=/new"})}}
        << "Büro: Übersetzer (2)" << QStringList();
}

void TestImportPlan::namesAreUniquePerTab()
{
    checkPlan(names);
}

void TestImportPlan::programsAlreadyThereAreSkipped_data()
{
    planColumns();

    using Tabs = QList<ExistingTab>;
    using Choices = QList<GroupChoice>;
    // The path alone decides, so the program is skipped although the tab lists it as "Mein
    // Writer".
    QTest::newRow("the target tab holds it, under any name")
        << Tabs{{"Büro", listed({"Mein Writer=/usr/share/applications/writer.desktop"})}}
        << Choices{{"Büro", "Büro", listed({"Writer=/usr/share/applications/writer.desktop", "Calc=/c"})}}
        << "Büro: Calc" << QStringList{"Büro: already"};
    // Paths are compared in cleaned form: "/./" and "//" make no difference.
    QTest::newRow("the path written otherwise")
        << Tabs{{"Büro", listed({"W=/usr/share/applications/./writer.desktop"})}}
        << Choices{{"Büro", "Büro", listed({"Writer=/usr/share//applications/writer.desktop"})}} << ""
        << QStringList{"Büro: already"};
    // The first tab is full and does not hold Schach, yet the whole chain is searched. The skip
    // names the tab that has the program.
    QTest::newRow("a continuation tab holds it")
        << Tabs{filled("Spiele", 50), {"Spiele 2", listed({"Schach=/s/schach"})}}
        << Choices{{"Spiele", "Spiele", listed({"Schach=/s/schach", "Go=/s/go"})}} << "Spiele 2: Go"
        << QStringList{"Spiele 2: already"};
    QTest::newRow("another tab holding it does not count")
        << Tabs{{"Andere", listed({"Schach=/s/schach"})}} << Choices{{"Spiele", "Spiele", listed({"Schach=/s/schach"})}}
        << "Spiele*: Schach" << QStringList();
    // Programs planned earlier count as held too, across groups: the first /a is added, the other
    // two are skipped.
    QTest::newRow("chosen twice for one tab")
        << Tabs()
        << Choices{{"Büro", "Arbeit", listed({"A=/a", "A again=/a"})}, {"System", "arbeit", listed({"A=/a"})}}
        << "Arbeit*: A" << QStringList{"Arbeit: already x2"};
    QTest::newRow("chosen twice for two tabs")
        << Tabs() << Choices{{"Büro", "Büro", listed({"A=/a"})}, {"System", "System", listed({"A=/a"})}}
        << "Büro*: A | System*: A" << QStringList();
}

void TestImportPlan::programsAlreadyThereAreSkipped()
{
    checkPlan(names);
}

void TestImportPlan::whatCannotBeStoredIsReported_data()
{
    planColumns();

    using Tabs = QList<ExistingTab>;
    using Choices = QList<GroupChoice>;
    // Each program of the refused tab is reported by itself, and the next choice is planned as
    // usual.
    QTest::newRow("a new tab's name that is no file name")
        << Tabs() << Choices{{"Audio/Video", "Audio/Video", programs("m", 2)}, {"Büro", "Büro", programs("b", 1)}}
        << "Büro* 1" << QStringList{"Audio/Video: tab name x2"};
    // The last skip starts with the colon because its tab name is empty.
    QTest::newRow("reserved and empty names")
        << Tabs()
        << Choices{{"x", "CON", programs("a", 1)}, {"y", "main", programs("b", 1)}, {"z", "", programs("c", 1)}}
        << "" << QStringList{"CON: tab name", "main: tab name", ": tab name"};
    // Matching an existing tab does not spare the name the check; the skip shows that tab's
    // spelling.
    QTest::newRow("an existing tab that cannot be written")
        << Tabs{filled("a:b", 1)} << Choices{{"x", "A:B", programs("a", 1)}} << ""
        << QStringList{"a:b: tab name"};
    // Four ways to fail: a separator in the path, nothing, blanks only, and a line break. Only E
    // remains.
    QTest::newRow("paths that cannot be stored")
        << Tabs() << Choices{{"Büro", "Büro", listed({"A=/a|b", "B=", "C=  ", "D=/d\nx", "E=/e"})}} << "Büro* 1"
        << QStringList{"Büro: path x4"};
}

void TestImportPlan::whatCannotBeStoredIsReported()
{
    checkPlan(counts);
}

void TestImportPlan::skipsSayWhyInGerman()
{
    // Each choice leads to a different message. With 29 other tabs and 49 entries in Spiele there
    // is one free place and no new tab: Schach is there already, Go takes the place, Dame finds
    // none. Pfad aims at the same full tab but is refused for its path, so that is checked before
    // the room.
    const QList<GroupChoice> choices{{"Spiele", "Spiele", listed({"Schach=/s/schach", "Go=/s/go", "Dame=/s/dame"})},
                                     {"Büro", "a?b", listed({"Writer=/w"})},
                                     {"Büro", "Spiele", listed({"Pfad=/x|y"})}};
    QList<ExistingTab> tabs = manyTabs(29);
    tabs << ExistingTab{"Spiele", programs("x", 48) << Program{"Schach", "/s/schach"}};
    const Plan plan = compute(choices, tabs, TheLaunchersRules);
    QCOMPARE(names(plan), QStringLiteral("Spiele: Go"));
    QStringList messages;
    for (const Skipped &skipped : plan.skipped)
        messages << skipped.message;
    QCOMPARE(messages,
             (QStringList{QStringLiteral("„Schach“ steht schon im Tab „Spiele“."),
                          QStringLiteral("„Dame“ wurde nicht übernommen: der Tab „Spiele“ ist voll (50 Programme) "
                                         "und es gibt schon 30 Tabs."),
                          QStringLiteral("„Writer“ wurde nicht übernommen: „a?b“ kann kein Tabname sein. Er darf "
                                         "keines der Zeichen / \\ : * ? \" < > | enthalten, nicht nur aus Punkten "
                                         "oder Leerzeichen bestehen und nicht main, CON, NUL oder ähnlich heißen."),
                          QStringLiteral("„Pfad“ wurde nicht übernommen: sein Pfad ist leer oder enthält das "
                                         "Zeichen | oder einen Zeilenumbruch.")}));
    // Index 1 is sure to exist, since the comparison above has passed with four messages. The skip
    // also keeps the group and the program it came from.
    QCOMPARE(plan.skipped.at(1).group, QStringLiteral("Spiele"));
    QCOMPARE(plan.skipped.at(1).program.path, QStringLiteral("/s/dame"));

    // The same reason as for Dame but another text: here the tab does not exist and cannot be
    // made, instead of being full.
    const Plan noTab = compute({{"Spiele", "Neu", listed({"Go=/s/go"})}}, manyTabs(30), TheLaunchersRules);
    QCOMPARE(noTab.skipped.size(), 1);
    QCOMPARE(noTab.skipped.first().message,
             QStringLiteral("„Go“ wurde nicht übernommen: es gibt schon 30 Tabs, der Tab „Neu“ kann nicht mehr "
                            "angelegt werden."));
}

void TestImportPlan::nothingChosenPlansNothing()
{
    // An empty choice must leave no trace, not even a tab entry with nothing to add.
    const Plan plan = compute({{"Büro", "Büro", {}}}, {filled("Büro", 3)}, TheLaunchersRules);
    QVERIFY(plan.tabs.isEmpty());
    QVERIFY(plan.skipped.isEmpty());
    QCOMPARE(plan.addedCount(), 0);
}

void TestImportPlan::groupsFitTheTabsThereAre_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("group");
    // The tab as the user's folder spells it; empty: a new tab.
    QTest::addColumn<QString>("fitting");

    // The expected names below rest on this list, so a renamed default tab shows up as failing
    // rows.
    const QStringList standard = IniStore::defaultTabNames();
    // The groups the desktop menus give, into the standard tabs.
    QTest::newRow("Büro") << standard << "Büro" << "Office";
    QTest::newRow("Zubehör") << standard << "Zubehör" << "Tools";
    // The standard tabs have none called System, so the meaning decides; with one, the group's own
    // name would win.
    QTest::newRow("System") << standard << "System" << "Tools";
    QTest::newRow("Einstellungen") << standard << "Einstellungen" << "Tools";
    QTest::newRow("Spiele") << standard << "Spiele" << "Spiele";
    QTest::newRow("Internet") << standard << "Internet" << "Internet";
    QTest::newRow("Grafik") << standard << "Grafik" << "Grafik";
    QTest::newRow("Multimedia") << standard << "Multimedia" << "AudioVisuell";
    QTest::newRow("Entwicklung") << standard << "Entwicklung" << "Programmierung";
    QTest::newRow("Sonstige") << standard << "Sonstige" << "Programme";
    // The Start menu's folders, German and English.
    QTest::newRow("Startmenü") << standard << "Startmenü" << "Programme";
    QTest::newRow("Windows-Zubehör") << standard << "Windows-Zubehör" << "Tools";
    QTest::newRow("Accessories") << standard << "Accessories" << "Tools";
    QTest::newRow("Games") << standard << "Games" << "Spiele";
    QTest::newRow("Bürosoftware") << standard << "Bürosoftware" << "Office";
    QTest::newRow("Unterhaltungsmedien") << standard << "Unterhaltungsmedien" << "AudioVisuell";
    // No standard tab means the same: a tab of their own.
    QTest::newRow("Bildung, no tab of its kind") << standard << "Bildung" << "";
    QTest::newRow("Wissenschaft, no tab of its kind") << standard << "Wissenschaft" << "";
    QTest::newRow("a group the table does not know") << standard << "Autostart" << "";
    QTest::newRow("no tabs") << QStringList() << "Büro" << "";
    // Tabs of the user's own naming fit as well.
    QTest::newRow("Lernen into Bildung") << QStringList{"Office", "Bildung"} << "Lernen" << "Bildung";
    QTest::newRow("Science into Wissenschaft") << QStringList{"Wissenschaft"} << "Science" << "Wissenschaft";
    // With Tools missing, the next tab of the same meaning is taken.
    QTest::newRow("Einstellungen into System") << QStringList{"Spiele", "System"} << "Einstellungen" << "System";
    // The group's own name first, letter case ignored, spelled as the tab is.
    QTest::newRow("own name, other case") << QStringList{"spiele"} << "Spiele" << "spiele";
    // The own name wins although Office stands earlier in the list and would fit by meaning.
    QTest::newRow("own name before a meaning") << QStringList{"Office", "BÜRO"} << "Büro" << "BÜRO";
    QTest::newRow("meaning, other case") << QStringList{"TOOLS"} << "zubehör" << "TOOLS";
    // Several tabs mean the same: the table's order, not the tabs'.
    QTest::newRow("standard tab first") << QStringList{"System", "Tools"} << "Zubehör" << "Tools";
    // Video comes first in the list here, so a search going by the tabs' order would return the
    // wrong one.
    QTest::newRow("AudioVisuell before Video") << QStringList{"Video", "AudioVisuell"} << "Multimedia"
                                               << "AudioVisuell";
    // Names count, not where a tab came from.
    QStringList renamed = standard;
    // Works on a copy and needs Office among the standard names: indexOf() would give -1
    // otherwise, which replace() does not accept.
    renamed.replace(renamed.indexOf(QStringLiteral("Office")), QStringLiteral("Arbeit"));
    QTest::newRow("Office renamed") << renamed << "Büro" << "";
    QTest::newRow("Office renamed, Tools there") << renamed << "Zubehör" << "Tools";
    // Names are compared whole, so "Office 2016" does not pass for Office.
    QTest::newRow("a name holding a meaning") << QStringList{"Office 2016"} << "Büro" << "";
}

void TestImportPlan::groupsFitTheTabsThereAre()
{
    QFETCH(QStringList, tabs);
    QFETCH(QString, group);
    QFETCH(QString, fitting);
    QCOMPARE(fittingTab(group, tabs), fitting);
}

void TestImportPlan::holdingsKnowProgramsByPath_data()
{
    QTest::addColumn<QList<ExistingTab>>("tabs");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("holder");

    // Writer is in both tabs under different names, and "Leer" has an empty path, which the row
    // asking for an empty path must not find.
    const QList<ExistingTab> tabs{{"Office", listed({"Writer=/usr/share/applications/writer.desktop", "Leer="})},
                                  {"Tools", listed({"Rechner=/r/rechner", "Mein Writer=/usr/share/applications/writer.desktop"})}};
    QTest::newRow("the first tab holding it") << tabs << "/usr/share/applications/writer.desktop" << "Office";
    QTest::newRow("written otherwise") << tabs << "/usr/share//applications/./writer.desktop" << "Office";
    QTest::newRow("another tab") << tabs << "/r/rechner" << "Tools";
    QTest::newRow("no tab") << tabs << "/r/uhr" << "";
    QTest::newRow("an empty path leads nowhere") << tabs << "" << "";
    QTest::newRow("no tabs") << QList<ExistingTab>() << "/r/rechner" << "";
}

void TestImportPlan::holdingsKnowProgramsByPath()
{
    QFETCH(QList<ExistingTab>, tabs);
    QFETCH(QString, path);
    QFETCH(QString, holder);
    // Holdings takes the whole list of tabs once and then answers by path; an empty name means
    // that no tab holds the program.
    QCOMPARE(Holdings(tabs).tabHolding(path), holder);
}

// Runs on QCoreApplication, so no display is needed. The moc file has to be included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImportPlan)
#include "tst_importplan.moc"
