/*
 * Reads tab titles and icon names from the window's tab widget and the models of its pages, and
 * selects an icon in the tab shown; a page that is no QListView counts as no view.
 */
#include "windowreader.h"

#include "mainwindow.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QTabWidget>

namespace WindowReader {

QStringList tabTitles(const MainWindow &window)
{
    QStringList titles;
    for (int i = 0; i < window.tabWidget->count(); ++i)
        titles << window.tabWidget->tabText(i);
    return titles;
}

QListView *tabView(const MainWindow &window, int index)
{
    return qobject_cast<QListView *>(window.tabWidget->widget(index));
}

QListView *currentView(const MainWindow &window)
{
    return qobject_cast<QListView *>(window.tabWidget->currentWidget());
}

QStringList shownNames(const QListView *view)
{
    QStringList names;
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r)
        names << model->index(r, 0).data(Qt::DisplayRole).toString();
    return names;
}

QStringList shownNames(const MainWindow &window, int index)
{
    return shownNames(tabView(window, index));
}

QStringList currentNames(const MainWindow &window)
{
    return shownNames(currentView(window));
}

bool selectIcon(const MainWindow &window, int row)
{
    QListView *view = currentView(window);
    // With three icons, row 3 or -1 ends here and the selection stays as it was.
    if (!view || !view->model() || !view->selectionModel() || row < 0 || row >= view->model()->rowCount())
        return false;
    view->setCurrentIndex(view->model()->index(row, 0));
    // Counts the selected indexes, so a view that kept an earlier icon selected as well gives
    // false.
    return view->selectionModel()->selectedIndexes().size() == 1;
}

} // namespace WindowReader
