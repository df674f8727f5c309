#ifndef IMPORTDIALOG_H
#define IMPORTDIALOG_H

#include "importplan.h"
#include "programcatalog.h"
#include "searchindex.h"

#include <QDialog>
#include <QFuture>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Programme übernehmen": the programs the system lists, grouped as the
// system groups them, to tick and take into tabs. Each group has a tick of
// its own (all its programs shown, or none) and the tab its programs go to:
// the existing tab it fits (ImportPlan::fittingTab), else a new one named
// after the group. A program a tab holds already is shown ticked and
// greyed, its tooltip naming the tab, and is not taken again. A search line
// shows only the programs whose names match, as the launcher's own search
// finds them, and each group counts the programs it shows. "Übernehmen" is
// enabled while something is ticked. It writes nothing: the caller reads
// choices() after an accepted exec() and takes them.
//
// The programs come from `listing`, read on another thread: the dialog
// opens at once, counts the program files read while the listing goes on
// (from `progress`) and fills once it has ended; the icons come after the
// names, made on other threads. A listing cut short (see
// ProgramCatalog::MaxFiles) is told beneath the list.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    // What a program shows as its icon.
    using IconSource = std::function<QIcon(const ProgramCatalog::Program &program)>;

    // `tabNames`: the tabs that take entries, in the order the tab bar shows
    // them; `holdings`: the programs the tabs hold now.
    ImportDialog(const QFuture<ProgramCatalog::Listing> &listing,
                 const std::shared_ptr<const ProgramCatalog::Progress> &progress, const QStringList &tabNames,
                 const ImportPlan::Holdings &holdings = ImportPlan::Holdings(), const IconSource &icon = IconSource(),
                 QWidget *parent = nullptr);
    // Waits for the icons being made, which use `icon`.
    ~ImportDialog() override;

    // The ticked programs of each group that has some, in the order shown,
    // with the tab chosen for the group.
    QList<ImportPlan::GroupChoice> choices() const;

    // What the user is told when the system lists no program to take.
    static QString nothingFound();

private:
    // The listing has ended: its groups are shown.
    void fill(const ProgramCatalog::Listing &listing);
    // A tick changed: a group's goes to the programs it shows, a program's
    // to its group's.
    void takeTick(QTreeWidgetItem *item, int column);
    // Shows only the programs whose names match `query`, all for an empty one.
    void filter(const QString &query);
    void updateGroupTick(QTreeWidgetItem *group);
    // "<Group> (<programs shown>)".
    void updateGroupLabel(QTreeWidgetItem *group);
    // The count of ticked programs, and "Übernehmen" enabled with some.
    void updateCount();
    int tickedCount() const;

    QStringList m_tabNames;
    ImportPlan::Holdings m_holdings;
    IconSource m_icon;
    // The programs' icons, made on Qt's thread pool in the order of
    // m_programItems and shown as they come: many icons take long to make.
    QFuture<QIcon> m_icons;
    QList<ProgramCatalog::Group> m_groups;
    // The programs' names, numbered as m_programItems holds their items.
    SearchIndex m_index;
    QList<QTreeWidgetItem *> m_programItems;
    QLineEdit *m_search;
    QTreeWidget *m_tree;
    QLabel *m_count;
    QPushButton *m_take;
    // While the listing goes on, how far it is; then whether it was cut.
    QLabel *m_note;
    // One per group, in the groups' order: the tab its programs go to.
    QList<QComboBox *> m_targets;
    // While ticks are set from here, their changes are not taken again.
    bool m_settingTicks = false;
};

#endif
