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
// tile, which for the tab shown costs more than painting it. A plain tile
// (neither selected, current nor under the mouse) with a name on one line
// is painted as the common styles paint it, with its name laid out once
// (twice when it must be elided): the style lays it out five times.
class ProgramItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool paintPlainTile(QPainter *painter, const QStyleOptionViewItem &tile) const;
    // Where the style puts a tile's icon, whatever the name, and a name as
    // wide as the tile (less the margins the style leaves beside a name),
    // for one tile size, font and icon size; at the tile's origin.
    struct Places
    {
        QRect icon;
        QRect wideName;
        int nameMargin;
    };
    Places placesOf(const QStyleOptionViewItem &tile) const;

    // What a tile's measures depend on besides its name.
    struct Look
    {
        QFont font;
        QSize decorationSize;
        int features;
        QSize tileSize;
        bool operator==(const Look &other) const;
    };
    template<typename Value, typename Make>
    static Value known(QVector<QPair<Look, Value>> &kept, const Look &look, Make make);

    // Tile heights and places by look; a grid has one or two looks.
    mutable QVector<QPair<Look, int>> m_tileHeights;
    mutable QVector<QPair<Look, Places>> m_places;
};

#endif
