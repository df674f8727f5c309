#ifndef WINDOWDRIVER_H
#define WINDOWDRIVER_H

class MainWindow;

// Working the launcher's window the way a user does, for the benchmarks.
namespace WindowDriver {

// Icons in all tabs together, and in the current tab.
int iconCount(const MainWindow &window);
int currentIconCount(const MainWindow &window);

// Selects the icon in `row` of the current tab; false when there is none.
bool select(MainWindow &window, int row);

// One edit as a user makes it: the icon in `row` of the current tab is
// selected, the entry dialog opened, the Id changed to `newId` and
// "Speichern" pressed; the window stores the entry and reloads the tab.
// False when the dialog did not come up or did not take the answer.
bool editEntry(MainWindow &window, int row, int newId);

} // namespace WindowDriver

#endif
