#ifndef LAUNCHERTABBAR_H
#define LAUNCHERTABBAR_H

#include <QIcon>
#include <QTabBar>

// The row of tab titles. Every tab carries a close mark (TabCloseMark);
// clicking it asks for the tab to be closed (tabCloseRequested()). It keeps
// the height of a tab when it holds none (a main.ini without tabs): the tab
// widget sizes its corner, and with it the "+" that adds a tab, to the tab
// bar.
class LauncherTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit LauncherTabBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void tabInserted(int index) override;

private:
    void giveCloseMark(int index);
    ButtonPosition closeSide() const;
    QSize withTabHeight(QSize size) const;

    // Made with the first mark; every mark shows the same two.
    QIcon m_markPicture;
    QIcon m_litMarkPicture;
};

#endif
