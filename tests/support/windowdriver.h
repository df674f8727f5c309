#ifndef WINDOWDRIVER_H
#define WINDOWDRIVER_H

#include "entryrequest.h"

#include <QStringList>

class EntryFlow;
class TabFlow;
class LauncherTabs;
class MainWindow;
class QListView;
class QPushButton;
class QToolButton;

// Reading and working the launcher's window the way a user does: the titles
// on the tab bar, the names under the icons, the buttons by their object
// names, and what a user asks of the icon chosen. Tests and benchmarks share it.
namespace WindowDriver {

// The parts of the window, found as a user finds them, by their place.
LauncherTabs *tabs(const MainWindow &window);
EntryFlow *entryFlow(const MainWindow &window);
TabFlow *tabFlow(const MainWindow &window);
QPushButton *button(const MainWindow &window, const char *objectName);
QToolButton *addTabButton(const MainWindow &window);

// The tab titles from left to right.
QStringList tabTitles(const MainWindow &window);

// The icon view of the tab at `index`, or of the tab shown; null when there is none.
QListView *tabView(const MainWindow &window, int index);
QListView *currentView(const MainWindow &window);

// The names under the icons in row order; empty without a view or model.
QStringList shownNames(const QListView *view);
QStringList shownNames(const MainWindow &window, int index);
QStringList currentNames(const MainWindow &window);

// Icons in all tabs together (each tab filled now if it is not yet), and
// in the tab shown.
int iconCount(const MainWindow &window);
int currentIconCount(const MainWindow &window);

// Makes the icon in `row` of the tab shown the only selected one; false when
// there is no such icon.
bool selectIcon(const MainWindow &window, int row);

// What the user asks of the selected icon, as its menu or keys ask it.
void startSelected(const MainWindow &window, StartScope scope = StartScope::Everything);
void editSelected(const MainWindow &window);
void removeSelected(const MainWindow &window);

// One edit as a user makes it: the icon in `row` of the tab shown is
// selected, the entry dialog opened, the Id changed to `newId` and
// "Speichern" pressed. False when the dialog did not come up or did not
// take the answer.
bool editEntry(const MainWindow &window, int row, int newId);

} // namespace WindowDriver

#endif
