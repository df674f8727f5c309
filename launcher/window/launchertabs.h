#ifndef LAUNCHERTABS_H
#define LAUNCHERTABS_H

#include "entryrequest.h"

#include <QTabWidget>
#include <QTimer>

class AddTabButton;
class LauncherTabBar;
class QListView;
class QStyle;
class TabGridKeys;
class TabModel;
class TabPage;

// The row of tabs as the user sees it: a page per tab of the TabModel,
// each a grid of its tiles (a QListView over the tab's tiles), and the "+"
// that adds a tab. It shows the model as a view shows one: tabs come, go,
// move and are renamed as its rows do. Only the tab shown gets its grid
// before the window is on the screen; the others get theirs right after it
// has been painted, one per turn of the event loop in tab order, or at once
// when anything asks for them. What the user asks of an entry (start,
// edit, remove, its menu) or of the tabs (add, close), and letters typed
// into a grid, it passes on; dragging tabs moves them in the model.
class LauncherTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit LauncherTabs(TabModel *model, QWidget *parent = nullptr);

    TabModel *model() const { return m_model; }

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
    // The selected tile of the tab shown; invalid when none is selected.
    EntryRef selectedEntry() const;

    // Tabs can be dragged while this is on.
    void setReordering(bool reordering);
    void showNextTab();
    void showPreviousTab();

signals:
    void startRequested(const EntryRef &entry, StartScope scope);
    void editRequested(const EntryRef &entry);
    void removeRequested(const EntryRef &entry);
    // A right click on a tile; `position` is where, in its view.
    void contextMenuRequested(const EntryRef &entry, const QPoint &position);
    void typed(const QString &text);
    // The "+".
    void addTabRequested();
    // A tab's grid has been made.
    void gridMade();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Pages for every tab of the model, in place of those there are.
    void showAllTabs();
    // Pages for the model's rows `first` to `last`, titled.
    void insertPages(int first, int last);
    void removePages(int first, int last);
    void movePage(int from, int to);
    // The grid of the tab at `index` made, if it has none yet, and its
    // programs looked up first.
    void showGrid(int index);
    // Titles, tooltips and the grids' notes follow the model's rows.
    void showRows(int first, int last);
    QListView *createView();
    TabPage *pageAt(int index) const;
    // Makes the grid of the first page in tab order that has none; goes on
    // from the event loop while there are more.
    void makeNextGrid();
    // Once the window has been painted: the pages without a grid get one.
    void makeGridsSoon();

    TabModel *m_model;
    LauncherTabBar *m_bar = nullptr;
    AddTabButton *m_addButton;
    TabGridKeys *m_gridKeys;
    // The grids have narrow vertical scroll bars.
    QStyle *m_narrowScrollBars;
    bool m_painted = false;
    // The bar moves a dragged tab itself; the model follows it.
    bool m_followingDrag = false;
    // The pages are being brought in line with the model's rows: until
    // they are, a page's place says nothing of its tab.
    bool m_followingModel = false;
    QTimer m_gridMaker;
};

#endif
