#ifndef WINDOWREADER_H
#define WINDOWREADER_H

#include <QStringList>

class MainWindow;
class QListView;

// Reading the launcher's window the way a user does: the titles on the tab
// bar and the names under the icons.
namespace WindowReader {

// The tab titles from left to right.
QStringList tabTitles(const MainWindow &window);

// The icon view of the tab at `index`, or of the tab shown; null when there is none.
QListView *tabView(const MainWindow &window, int index);
QListView *currentView(const MainWindow &window);

// The names under the icons in row order; empty without a view or model.
QStringList shownNames(const QListView *view);
QStringList shownNames(const MainWindow &window, int index);
QStringList currentNames(const MainWindow &window);

// Makes the icon in `row` of the tab shown the only selected one; false when
// there is no such icon.
bool selectIcon(const MainWindow &window, int row);

} // namespace WindowReader

#endif
