#ifndef WINDOWSETTLED_H
#define WINDOWSETTLED_H

class MainWindow;

// The end point the window's figures share with their floors: every tab's
// tiles made and every tile's program answered, so each shows its own icon
// (or the look of a program out of reach). The lookups and icons run on
// threads of their own after the window is built.
namespace WindowSettled {

// Makes every tab's grid and tiles now, and runs the event loop until every
// program has answered or `limitMs` have passed; whether they all did.
bool waitForAnswers(const MainWindow &window, int limitMs = 30000);

} // namespace WindowSettled

#endif
