#ifndef LAUNCHERTABBAR_H
#define LAUNCHERTABBAR_H

#include <QHash>
#include <QTabBar>

// The row of tab titles. It keeps the height of a tab when it holds none
// (a main.ini without tabs): the tab widget sizes its corner, and with it
// the "+" that adds a tab, to the tab bar. It measures each title once:
// the bar lays out all tabs again for every tab added and every close mark
// it gets, and measuring a title means shaping its text, so 30 tabs would
// cost some 1,800 measurements before the window shows.
class LauncherTabBar : public QTabBar
{
    Q_OBJECT

public:
    using QTabBar::QTabBar;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    void changeEvent(QEvent *event) override;

private:
    // Everything a tab's size depends on.
    struct Measured
    {
        QString text;
        qint64 icon;
        QSize leftButton;
        QSize rightButton;
        // The place among the tabs, which a style may size by.
        int place;
        bool operator==(const Measured &other) const;
    };
    friend uint qHash(const Measured &measured, uint seed);

    QSize withTabHeight(QSize size) const;

    mutable QHash<Measured, QSize> m_sizes;
};

#endif
