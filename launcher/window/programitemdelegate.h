#ifndef PROGRAMITEMDELEGATE_H
#define PROGRAMITEMDELEGATE_H

#include <QFont>
#include <QPair>
#include <QVector>
#include <QStyledItemDelegate>

// Draws the icon of a program that cannot be reached as the style draws a
// disabled one, greyed. The item itself stays enabled, so it can still be
// selected, edited, removed and double-clicked (which then says why nothing
// starts). In a grid every tile takes its cell's width and the height of one
// line of name under the icon: the style would lay out each name to size its
// tile, which for the tab shown costs more than painting it. Painting is
// the style's own.
class ProgramItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // What a tile's height depends on besides its name.
    struct Look
    {
        QFont font;
        QSize decorationSize;
        int features;
        bool operator==(const Look &other) const;
    };
    template<typename Make>
    int tileHeight(const Look &look, Make make) const;

    // Tile heights by look; a grid has one or two looks.
    mutable QVector<QPair<Look, int>> m_tileHeights;
};

#endif
