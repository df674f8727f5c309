#ifndef LAUNCHERTABBAR_H
#define LAUNCHERTABBAR_H

#include <QTabBar>

// The row of tab titles. It keeps the height of a tab when it holds none
// (a main.ini without tabs): the tab widget sizes its corner, and with it
// the "+" that adds a tab, to the tab bar.
class LauncherTabBar : public QTabBar
{
    Q_OBJECT

public:
    using QTabBar::QTabBar;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize withTabHeight(QSize size) const;
};

#endif
