#ifndef TABPAGE_H
#define TABPAGE_H

#include <QWidget>

#include <functional>

class QListView;

// A tab's page: the grid of its tiles. The grid is made the first time it
// is asked for, by the function the page was given: the pages of the tabs
// not shown are filled only once the window is on the screen, so a full
// launcher comes up as fast as an empty one.
class TabPage : public QWidget
{
    Q_OBJECT

public:
    // Makes the page's grid, places it with place() and fills it.
    using GridMaker = std::function<void(TabPage *page)>;

    explicit TabPage(GridMaker makeGrid);

    // The grid, made now if it has not been yet.
    QListView *view();
    bool hasView() const { return m_view != nullptr; }
    // Puts the grid made for this page in place: it fills the page and
    // takes the keys the page is given.
    void place(QListView *view);

private:
    GridMaker m_makeGrid;
    QListView *m_view = nullptr;
};

#endif
