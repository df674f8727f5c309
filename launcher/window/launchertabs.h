#ifndef LAUNCHERTABS_H
#define LAUNCHERTABS_H

#include "entryrequest.h"
#include "inistore.h"

#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

class AddTabButton;
class EditHistory;
class LauncherTabBar;
class QListView;
class QStandardItemModel;
class QStyle;
class TabGridKeys;
class TabModelLoader;
class TabPage;

// The row of tabs: one page per tab of main.ini, each a grid of tiles (a
// QListView over the tab's item model), and the "+" that adds a tab. It owns
// its pages, views and models, knows the tabs by their names and is the one
// place that knows which entry a tile stands for. Only the tab shown gets
// its grid before the window is on the screen; the others get theirs right
// after it has been painted, one per turn of the event loop in tab order,
// or at once when anything asks for them. It adds, renames, closes,
// reorders and cycles the tabs itself, each change a step of the history;
// what the user asks of an entry (start, edit, remove, its menu) and
// letters typed into a grid it passes on.
class LauncherTabs : public QTabWidget
{
    Q_OBJECT

public:
    // Changes to the tabs go through `history`.
    LauncherTabs(TabModelLoader *loader, EditHistory *history, QWidget *parent = nullptr);

    // The tabs main.ini lists (IniStore::shownTabs), in place of those shown.
    void showStoredTabs(const QList<IniStore::Tab> &tabs);
    // Brings the tabs in line with the files as they are now, changed by
    // someone else: tabs come, go and move as main.ini says, each tab's
    // tiles as its file says. The tab shown, the selection, the scroll
    // position and an open search stay where they can.
    void syncWithFiles();
    // The tab's tiles brought in line with its file.
    void reloadTab(const QString &tabName);
    // main.ini and the files the tabs show.
    QStringList shownFiles() const;
    // A tile at the end of the tab for an entry just appended to its file.
    void appendTile(const QString &tabName, const QString &value);

    // The grid of the tab at `index`, made now if it has not been yet.
    QListView *view(int index) const;
    // The grid of the tab at `index` if it has been made; null before.
    QListView *madeView(int index) const;
    // Every tab's grid made now.
    void makeAllGrids();
    // The index of the tab whose grid `view` is; -1 for none.
    int indexOfView(const QListView *view) const;

    QString currentTabName() const;
    // The names in the order the tab bar shows them.
    QStringList tabNames() const;
    // The tiles the tab shows.
    int tileCount(const QString &tabName) const;
    // The selected tile of the tab shown; invalid when none is selected.
    EntryRef selectedEntry() const;
    // The tile in `row` of a tab's view (a search result names one so).
    EntryRef entryAt(const QListView *view, int row) const;
    // Whether the tile's program could not be reached when it was looked up;
    // one that has not answered yet is asked now, while its volume's budget lasts.
    bool isUnreachable(const EntryRef &entry) const;
    // Why the tab takes no changes, in German; empty when it does.
    QString readOnlyReason(const QString &tabName) const;

    // The user's own changes to the tabs, each asking and telling as needed.
    void addTab();
    void renameCurrentTab();
    void closeTab(int index);
    // "Tabreihenfolge ändern": tabs can be dragged until it is pressed again,
    // which stores the order.
    void toggleReordering();
    bool isReordering() const { return m_reordering; }
    void showNextTab();
    void showPreviousTab();
    // Tabs being dragged: the order they were dragged to becomes a step now.
    void finishReordering();

    // How the history's steps show a change they made to main.ini: a tab
    // added at the end, renamed, or gone; the tab of that name to the front.
    void showAddedTab(const QString &name);
    void showRenamedTab(const QString &oldName, const QString &newName);
    void dropTab(const QString &name);
    void showTab(const QString &name);

signals:
    void startRequested(const EntryRef &entry, StartScope scope);
    void editRequested(const EntryRef &entry);
    void removeRequested(const EntryRef &entry);
    // A right click on a tile; `position` is where, in its view.
    void contextMenuRequested(const EntryRef &entry, const QPoint &position);
    void typed(const QString &text);
    void reorderingChanged(bool reordering);
    // A tab's grid has been made.
    void gridMade();
    // Tabs came, went or were renamed: shownFiles() may be others now. Also
    // when main.ini has gone: the files are to be watched afresh.
    void shownFilesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // How a page's tiles are first read: as the start-up shows them (its
    // entries pruned when their program is gone), or as any later tab.
    enum class Reading { StartUp, Later };

    // A page for the tab `name` showing `tabFile` (none: empty), placed at
    // `index`; pages of the stored tabs get the narrow scroll bar. Its
    // grid is made when it is first asked for.
    void insertPage(int index, const QString &name, const QString &tabFile, const QString &readOnlyReason,
                    bool styled, Reading reading);
    QListView *createView(const QString &readOnlyReason, bool styled);
    // The page of a stored tab, made afresh at `index` under `title`.
    void insertStoredPage(const IniStore::Tab &tab, int index, const QString &title, Reading reading);
    TabPage *pageAt(int index) const;
    TabPage *pageOf(const QString &tabName) const;
    // Gives the view a new model, which it owns, and frees the one it replaces.
    void setViewModel(QListView *view, QStandardItemModel *model);
    // The grid of the tab of that name, made now if need be.
    QListView *viewOf(const QString &tabName) const;
    // The tiles of the page's grid; none while it has no grid.
    static QStandardItemModel *madeTiles(TabPage *page);
    // Makes the grid of the first page in tab order that has none; goes on
    // from the event loop while there are more.
    void makeNextGrid();
    // Once the window has been painted: the pages without a grid get one.
    void makeGridsSoon();
    // Why a name cannot be a new tab's (or a tab's new) name; empty when it can.
    QString nameRefusal(const QString &name) const;
    // Stores the order the bar shows, merged into main.ini as it is now.
    void storeShownOrder();
    QMessageBox::StandardButton warn(const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    TabModelLoader *m_loader;
    EditHistory *m_history;
    LauncherTabBar *m_bar = nullptr;
    AddTabButton *m_addButton;
    TabGridKeys *m_gridKeys;
    // The stored tabs' grids have narrow vertical scroll bars.
    QStyle *m_narrowScrollBars;
    bool m_reordering = false;
    bool m_painted = false;
    bool m_startUpShown = false;
    QTimer m_gridMaker;
};

#endif
