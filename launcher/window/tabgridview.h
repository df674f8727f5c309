#ifndef TABGRIDVIEW_H
#define TABGRIDVIEW_H

#include <QListView>

// The grid of a tab's tiles. While the tab holds no entry it says in grey,
// centred, how to fill it. The words are only painted: a click, a double
// click or a drop there goes wherever it goes on an empty grid, and they
// go with the first tile and come back when the last one goes. A tab that
// takes no entries (see LauncherTabs::readOnlyReason) shows none.
class TabGridView : public QListView
{
    Q_OBJECT

public:
    explicit TabGridView(QWidget *parent = nullptr);

    // The words, German.
    static QString emptyHint();
    // Where in the viewport the words are painted; empty while there are tiles.
    QRect hintRect() const;

    void setModel(QAbstractItemModel *model) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool showsHint() const;
};

#endif
