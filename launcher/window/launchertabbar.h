#ifndef LAUNCHERTABBAR_H
#define LAUNCHERTABBAR_H

#include <QHash>
#include <QIcon>
#include <QTabBar>

// The row of tab titles. Every tab carries a close mark (TabCloseMark);
// clicking it asks for the tab to be closed (tabCloseRequested()). It keeps
// the height of a tab when it holds none (a main.ini without tabs): the tab
// widget sizes its corner, and with it the "+" that adds a tab, to the tab
// bar. It measures each title once: the bar lays out all tabs again for
// every tab added and every close mark it gets, and measuring a title means
// shaping its text, so 30 tabs would cost some 1,800 measurements before the
// window shows.
class LauncherTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit LauncherTabBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void changeEvent(QEvent *event) override;

private:
    void giveCloseMark(int index);
    ButtonPosition closeSide() const;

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
    // Made with the first mark; every mark shows the same two.
    QIcon m_markPicture;
    QIcon m_litMarkPicture;
};

#endif
