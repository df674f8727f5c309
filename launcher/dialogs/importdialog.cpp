/*
 * Lets the user tick programs from a listing and choose a tab for each group, then hands the
 * result back through choices(). The constructor builds an empty tree and calls fill at once for a
 * finished listing, or later through a watcher. A click goes through takeTick, which brings the
 * group's tick and the count in step; typing goes through filter, which hides rows and leaves the
 * ticks alone. The program items, the search index and the icon results share one numbering, so
 * fill has to build them in the same order.
 */
#include "importdialog.h"

#include "fixedsize.h"
#include "searchindex.h"

#include <QComboBox>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {
// Where an item's program lies in the groups; a group's item has no program.
constexpr int GroupRole = Qt::UserRole;
constexpr int ProgramRole = Qt::UserRole + 1;
// The tab that holds an item's program already; empty for one to take.
constexpr int HeldRole = Qt::UserRole + 2;

// How often the count of the program files read is shown anew.
constexpr int ProgressTickMs = 100;

// The German locale groups thousands with a dot: 2500 becomes "2.500".
QString germanNumber(int number)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(number);
}

QString quoted(const QString &text)
{
    return QStringLiteral("\u201E") + text + QStringLiteral("\u201C");
}

// An empty HeldRole means that no tab has the program. Held items are ticked too, so code that
// looks for the user's ticks has to ask this first.
bool isHeld(const QTreeWidgetItem *item)
{
    return !item->data(0, HeldRole).toString().isEmpty();
}

// The tabs a group's programs can go to: the tab it fits where there is
// one (chosen), else a new tab of its name (chosen), then every tab.
QComboBox *targetChoice(const QString &group, const QStringList &tabNames)
{
    // Made without a parent; the tree takes ownership when fill sets it as an item widget.
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("targetTab"));
    // Each entry carries the bare tab name as its data, since choices() reads the data and not the
    // label.
    for (const QString &tab : tabNames)
        box->addItem(tab, tab);
    const QString fitting = ImportPlan::fittingTab(group, tabNames);
    if (fitting.isEmpty()) {
        // With tabs A and B and a group X that fits neither, the entries are "Neuer Tab „X“", A,
        // B, and the first one's data is just X.
        box->insertItem(0, QStringLiteral("Neuer Tab %1").arg(quoted(group)), group);
        // The first tab added became current by itself and moved to index 1 with the insertion, so
        // the new entry has to be selected explicitly.
        box->setCurrentIndex(0);
    } else {
        // The entries were added in the order of tabNames, so an index there is an index in the
        // box.
        box->setCurrentIndex(tabNames.indexOf(fitting));
    }
    return box;
}
} // namespace

ImportDialog::ImportDialog(const QFuture<ProgramCatalog::Listing> &listing,
                           const std::shared_ptr<const ProgramCatalog::Progress> &progress,
                           const QStringList &tabNames, const ImportPlan::Holdings &holdings,
                           const IconSource &icon, QWidget *parent)
    : QDialog(parent)
    , m_tabNames(tabNames)
    , m_holdings(holdings)
    , m_icon(icon)
    , m_search(new QLineEdit)
    , m_tree(new QTreeWidget)
    , m_count(new QLabel)
    , m_take(new QPushButton(QStringLiteral("Übernehmen")))
    , m_note(new QLabel)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Programme übernehmen"));
    resize(640, 540);

    auto *intro = new QLabel(QStringLiteral("Die Programme anhaken, die übernommen werden sollen. Jede Gruppe "
                                            "kommt in den Tab, der neben ihr steht. Was schon in einem Tab "
                                            "steht, ist grau abgehakt."));
    intro->setWordWrap(true);
    m_search->setObjectName(QStringLiteral("searchLine"));
    m_search->setPlaceholderText(QStringLiteral("Suchen …"));
    m_search->setClearButtonEnabled(true);

    m_tree->setObjectName(QStringLiteral("programTree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Programm"), QStringLiteral("Tab")});
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_tree->header()->resizeSection(1, 220);
    m_tree->setUniformRowHeights(true);
    m_note->setObjectName(QStringLiteral("catalogNote"));
    m_note->setWordWrap(true);

    m_take->setObjectName(QStringLiteral("takeButton"));
    m_take->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Abbrechen"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_count->setObjectName(QStringLiteral("countLabel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(m_take);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_search);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    // Comes after resize(), because it fixes whatever size the dialog has by then.
    fixDialogSize(this);
    // The tree is still empty, so this shows a count of 0 and disables the take button until
    // something is ticked.
    updateCount();
    m_search->setFocus();

    connect(m_tree, &QTreeWidget::itemChanged, this, &ImportDialog::takeTick);
    connect(m_search, &QLineEdit::textChanged, this, &ImportDialog::filter);
    connect(m_take, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // A listing that is ready needs neither ticker nor watcher: the tree is filled before the
    // dialog is first shown.
    if (listing.isFinished()) {
        fill(listing.result());
        return;
    }
    // The lambda keeps its own shared pointer, so the counter lives as long as the ticker's
    // connection. Without a progress object the count stays at 0.
    const auto showRead = [this, progress] {
        m_note->setText(QStringLiteral("Programme werden gelesen … (%1 gelesen)")
                            .arg(germanNumber(progress ? progress->read.load() : 0)));
    };
    // Called once by hand, as the timer's first tick comes only after ProgressTickMs.
    showRead();
    auto *ticker = new QTimer(this);
    connect(ticker, &QTimer::timeout, this, showRead);
    ticker->start(ProgressTickMs);
    auto *watcher = new QFutureWatcher<ProgramCatalog::Listing>(this);
    // The ticker is stopped before fill, or its next tick would write the reading text over the
    // note that fill sets.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticker] {
        ticker->stop();
        fill(watcher->result());
    });
    // Set after the connection, so that a listing ending in between is still reported.
    watcher->setFuture(listing);
}

// Meant to run once per dialog: it appends to the tree, m_programItems, m_index and m_targets
// without emptying them.
void ImportDialog::fill(const ProgramCatalog::Listing &listing)
{
    // Stored before the loop, because updateGroupLabel looks the group up in m_groups by the
    // number kept in GroupRole.
    m_groups = listing.groups;
    // The ticks set here are no changes to take.
    m_settingTicks = true;
    // Programs are numbered across groups: with groups of 3 and 2 programs, the second group's
    // items are 3 and 4 in m_programItems and in m_index alike.
    for (int g = 0; g < m_groups.size(); ++g) {
        const ProgramCatalog::Group &group = m_groups.at(g);
        auto *groupItem = new QTreeWidgetItem(m_tree);
        groupItem->setData(0, GroupRole, g);
        groupItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        groupItem->setCheckState(0, Qt::Unchecked);
        for (int p = 0; p < group.programs.size(); ++p) {
            const ProgramCatalog::Program &program = group.programs.at(p);
            auto *item = new QTreeWidgetItem(groupItem);
            item->setText(0, program.name);
            item->setData(0, GroupRole, g);
            item->setData(0, ProgramRole, p);
            // A program a tab holds is there already: ticked, and not to be ticked off.
            const QString held = m_holdings.tabHolding(program.path);
            const QString path = QDir::toNativeSeparators(program.path);
            item->setData(0, HeldRole, held);
            item->setToolTip(0, held.isEmpty() ? path : QStringLiteral("Schon im Tab %1\n%2").arg(quoted(held), path));
            // Without ItemIsEnabled the row is greyed and its box does not react to clicks.
            item->setFlags(held.isEmpty() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
            item->setCheckState(0, held.isEmpty() ? Qt::Unchecked : Qt::Checked);
            m_programItems << item;
            m_index.add(program.name);
        }
        // Label and tick are both worked out from the children, so they have to follow the loop
        // that adds them.
        updateGroupLabel(groupItem);
        updateGroupTick(groupItem);
        QComboBox *target = targetChoice(group.name, m_tabNames);
        m_targets << target;
        m_tree->setItemWidget(groupItem, 1, target);
    }
    m_settingTicks = false;
    // An empty icon source is allowed; the programs then simply have no icons.
    if (m_icon) {
        // Flattened in the order in which the items were made, so that result n belongs to
        // m_programItems.at(n).
        QList<ProgramCatalog::Program> programs;
        for (const ProgramCatalog::Group &group : qAsConst(m_groups))
            programs += group.programs;
        auto *made = new QFutureWatcher<QIcon>(this);
        // Runs in the dialog's thread as results arrive. Setting an icon also raises itemChanged,
        // so takeTick runs and recounts, with the same ticks as before.
        connect(made, &QFutureWatcherBase::resultReadyAt, this,
                [this, made](int n) { m_programItems.at(n)->setIcon(0, made->resultAt(n)); });
        // m_icon is called on pool threads from here on, possibly several at once, so it must not
        // touch widgets. The future is kept for the destructor to cancel.
        m_icons = QtConcurrent::mapped(programs, m_icon);
        made->setFuture(m_icons);
    }
    if (m_groups.isEmpty())
        m_note->setText(nothingFound());
    else if (listing.cut)
        m_note->setText(QStringLiteral("Es werden nur die ersten %1 Programme angezeigt.")
                            .arg(germanNumber(ProgramCatalog::MaxFiles)));
    // Also hides the reading text, which is still in the label when neither case above applied.
    m_note->setVisible(m_groups.isEmpty() || listing.cut);
    // What was typed while the listing went on applies to what it found.
    if (!m_search->text().isEmpty())
        filter(m_search->text());
}

// Goes by ticks alone and not by what is visible: a program ticked and then hidden by a search is
// still returned. Groups without a tick to take are left out, so an empty result means nothing was
// chosen.
QList<ImportPlan::GroupChoice> ImportDialog::choices() const
{
    QList<ImportPlan::GroupChoice> chosen;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *groupItem = m_tree->topLevelItem(g);
        const ProgramCatalog::Group &group = m_groups.at(groupItem->data(0, GroupRole).toInt());
        // Row g, m_targets.at(g) and the group number are the same, since fill adds one of each
        // per group. The data is the tab name even where the label reads "Neuer Tab …".
        ImportPlan::GroupChoice choice{group.name, m_targets.at(g)->currentData().toString(), {}};
        for (int i = 0; i < groupItem->childCount(); ++i) {
            const QTreeWidgetItem *item = groupItem->child(i);
            // Held programs show as checked as well, so the tick alone would take them a second
            // time.
            if (isHeld(item) || item->checkState(0) != Qt::Checked)
                continue;
            const ProgramCatalog::Program &program = group.programs.at(item->data(0, ProgramRole).toInt());
            choice.programs << ImportPlan::Program{program.name, program.path};
        }
        if (!choice.programs.isEmpty())
            chosen << choice;
    }
    return chosen;
}

// Cancelling first drops the icons not yet begun, so the wait is only for those in the making. If
// fill never started any, both calls return at once.
ImportDialog::~ImportDialog()
{
    m_icons.cancel();
    m_icons.waitForFinished();
}

// Static, so that the text can be had without opening a dialog.
QString ImportDialog::nothingFound()
{
    return QStringLiteral("Es wurden keine Programme gefunden, die übernommen werden können.");
}

// Handles itemChanged, which is raised for any change of an item's data. The flag keeps out the
// changes made below, which would otherwise call this again for each child.
void ImportDialog::takeTick(QTreeWidgetItem *item, int column)
{
    if (m_settingTicks || column != 0)
        return;
    m_settingTicks = true;
    if (item->parent()) {
        updateGroupTick(item->parent());
    } else {
        // A group's tick is for what it shows: with a search, the matches.
        const Qt::CheckState state = item->checkState(0) == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
        // Take a group of 5 with one program held and two others hidden: ticking the group ticks
        // the 2 that are shown, and the recount finds 2 of 4 takeable and makes the group
        // partially checked.
        for (int i = 0; i < item->childCount(); ++i) {
            if (!item->child(i)->isHidden() && !isHeld(item->child(i)))
                item->child(i)->setCheckState(0, state);
        }
        // The group's own tick is recomputed, because hidden programs may differ from the state
        // just clicked.
        updateGroupTick(item);
    }
    m_settingTicks = false;
    updateCount();
}

// Changes the group item's flags and tick, so callers set m_settingTicks beforehand, as fill and
// takeTick do.
void ImportDialog::updateGroupTick(QTreeWidgetItem *group)
{
    // Of the programs to take; a group whose programs are all in tabs is
    // there already, as they are.
    int takeable = 0;
    int ticked = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        if (isHeld(group->child(i)))
            continue;
        ++takeable;
        ticked += group->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    }
    if (takeable == 0) {
        group->setFlags(Qt::ItemIsUserCheckable);
        group->setToolTip(0, QStringLiteral("Alle Programme dieser Gruppe sind schon in Tabs."));
    } else {
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    // Of 4 takeable programs, 0 ticked gives unchecked, 4 checked and 1 to 3 partially checked.
    // With none takeable, 0 equals 0 and the group counts as checked; the test for takeable > 0
    // keeps it from the first case.
    group->setCheckState(0, ticked == 0 && takeable > 0 ? Qt::Unchecked
                                : ticked == takeable    ? Qt::Checked
                                                        : Qt::PartiallyChecked);
}

// Counts the rows not hidden, held ones included, so filter has to set the children's visibility
// before calling this.
void ImportDialog::updateGroupLabel(QTreeWidgetItem *group)
{
    int shown = 0;
    for (int i = 0; i < group->childCount(); ++i)
        shown += group->child(i)->isHidden() ? 0 : 1;
    const ProgramCatalog::Group &of = m_groups.at(group->data(0, GroupRole).toInt());
    // A new text is no new tick.
    const bool setting = m_settingTicks;
    // The former value is put back rather than false: fill calls this with the flag set and relies
    // on it for the ticks that follow.
    m_settingTicks = true;
    group->setText(0, QStringLiteral("%1 (%2)").arg(of.name).arg(shown));
    m_settingTicks = setting;
}

// A query of blanks counts as empty and shows everything. Ticks are not touched, so the count of
// ticked programs stays valid and needs no update here.
void ImportDialog::filter(const QString &query)
{
    const bool everything = query.trimmed().isEmpty();
    const QVector<int> found = m_index.find(query);
    // The index answers with program numbers; a set makes the lookup for each item quick.
    const QSet<int> matches(found.cbegin(), found.cend());
    for (int n = 0; n < m_programItems.size(); ++n)
        m_programItems.at(n)->setHidden(!everything && !matches.contains(n));
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *groupItem = m_tree->topLevelItem(g);
        bool shows = false;
        // One visible child is enough, so the loop ends at the first.
        for (int i = 0; i < groupItem->childCount() && !shows; ++i)
            shows = !groupItem->child(i)->isHidden();
        groupItem->setHidden(!shows);
        updateGroupLabel(groupItem);
        // The matches are what the user looks for: they are shown opened.
        if (!everything)
            groupItem->setExpanded(shows);
    }
}

// Uses the same test as choices(), hidden rows included, so the number shown is the number of
// programs taken.
int ImportDialog::tickedCount() const
{
    int ticked = 0;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *groupItem = m_tree->topLevelItem(g);
        for (int i = 0; i < groupItem->childCount(); ++i)
            ticked += !isHeld(groupItem->child(i)) && groupItem->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    }
    return ticked;
}

void ImportDialog::updateCount()
{
    const int ticked = tickedCount();
    // Only 1 takes the singular; 0 and 2 both read "Programme".
    m_count->setText(ticked == 1 ? QStringLiteral("1 Programm ausgewählt")
                                 : QStringLiteral("%1 Programme ausgewählt").arg(ticked));
    m_take->setEnabled(ticked > 0);
}
