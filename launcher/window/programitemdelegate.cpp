#include "programitemdelegate.h"

#include "programitem.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {
// A name the style lays out on one line in the grid's font: no line breaks
// (a hand-edited name may hold some) and no script a fallback font might
// draw taller.
bool isOneLatinLine(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x24F || c.unicode() < 0x20 || c == QChar::LineSeparator)
            return false;
    }
    return true;
}

// A grid of tiles, each a cell wide, whose names are not wrapped.
const QListView *gridOf(const QWidget *widget)
{
    const auto *grid = qobject_cast<const QListView *>(widget);
    return grid && grid->viewMode() == QListView::IconMode && grid->gridSize().isValid() && !grid->wordWrap() ? grid
                                                                                                               : nullptr;
}

} // namespace

void ProgramItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (ProgramReach(index.data(ProgramItem::ReachRole).toInt()) == ProgramReach::Unreachable)
        option->state &= ~QStyle::State_Enabled;
}

QSize ProgramItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QListView *grid = gridOf(option.widget);
    if (!grid)
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem tile = option;
    initStyleOption(&tile, index);
    if (!isOneLatinLine(tile.text))
        return QStyledItemDelegate::sizeHint(option, index);
    // Every one-line name makes a tile of the same height.
    return QSize(grid->gridSize().width(),
                 known(m_tileHeights, Look{tile.font, tile.decorationSize, int(tile.features), QSize()}, [&] {
                     tile.text = QStringLiteral("X");
                     return grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &tile, QSize(), grid).height();
                 }));
}

bool ProgramItemDelegate::Look::operator==(const Look &other) const
{
    return features == other.features && decorationSize == other.decorationSize && tileSize == other.tileSize
        && font == other.font;
}

template<typename Value, typename Make>
Value ProgramItemDelegate::known(QVector<QPair<Look, Value>> &kept, const Look &look, Make make)
{
    for (const auto &one : qAsConst(kept)) {
        if (one.first == look)
            return one.second;
    }
    // Fonts or sizes changed many times: the oldest looks go.
    constexpr int MaxLooks = 16;
    if (kept.size() >= MaxLooks)
        kept.clear();
    kept.append({look, make()});
    return kept.last().second;
}

void ProgramItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem tile = option;
    initStyleOption(&tile, index);
    if (!paintPlainTile(painter, tile))
        QStyledItemDelegate::paint(painter, option, index);
}

ProgramItemDelegate::Places ProgramItemDelegate::placesOf(const QStyleOptionViewItem &tile) const
{
    return known(m_places, Look{tile.font, tile.decorationSize, int(tile.features), tile.rect.size()}, [&] {
        QStyleOptionViewItem at = tile;
        at.rect.moveTopLeft(QPoint(0, 0));
        const QStyle *style = tile.widget->style();
        const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &at, tile.widget);
        // A name wider than the tile takes the tile's whole width.
        const int letter = std::max(1, QFontMetrics(tile.font).horizontalAdvance(QLatin1Char('W')));
        at.text = QString(tile.rect.width() / letter + 2, QLatin1Char('W'));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tile.widget) + 1;
        const QRect wide =
            style->subElementRect(QStyle::SE_ItemViewItemText, &at, tile.widget).adjusted(margin, 0, -margin, 0);
        return Places{icon, wide, margin};
    });
}

bool ProgramItemDelegate::paintPlainTile(QPainter *painter, const QStyleOptionViewItem &tile) const
{
    if (!gridOf(tile.widget))
        return false;
    // Styles of their own draw items their own way; so may a style sheet
    // given to the whole program (-stylesheet).
    const QString styleName = QApplication::style()->objectName();
    if ((styleName != QLatin1String("fusion") && styleName != QLatin1String("windows"))
        || !qApp->styleSheet().isEmpty())
        return false;
    const QStyle::State special =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
    if ((tile.state & special) || tile.decorationPosition != QStyleOptionViewItem::Top
        || (tile.features & QStyleOptionViewItem::HasCheckIndicator) || tile.backgroundBrush.style() != Qt::NoBrush
        || tile.direction != Qt::LeftToRight || !isOneLatinLine(tile.text) || tile.text.isEmpty())
        return false;

    const QStyle *style = tile.widget->style();
    const Places places = placesOf(tile);
    const QRect wideName = places.wideName.translated(tile.rect.topLeft());
    // A name too long for its tile is elided to the tile's width, as the
    // style elides it; a shorter one gets its own place from the style,
    // which depends on how wide it is.
    const QFontMetrics metrics(tile.font);
    const QString shown = metrics.elidedText(tile.text, tile.textElideMode, wideName.width());
    const QRect nameRect = shown != tile.text
        ? wideName
        : style->subElementRect(QStyle::SE_ItemViewItemText, &tile, tile.widget)
              .adjusted(places.nameMargin, 0, -places.nameMargin, 0);
    QTextOption layoutOption;
    layoutOption.setWrapMode(QTextOption::ManualWrap);
    layoutOption.setTextDirection(tile.direction);
    layoutOption.setAlignment(QStyle::visualAlignment(tile.direction, tile.displayAlignment));
    QTextLayout name(shown, tile.font);
    name.setTextOption(layoutOption);
    name.beginLayout();
    name.createLine().setLineWidth(nameRect.width());
    name.endLayout();
    const QRect nameBox = QStyle::alignedRect(tile.direction, tile.displayAlignment,
                                              QSize(nameRect.width(), metrics.lineSpacing()), nameRect);

    painter->save();
    painter->setClipRect(tile.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &tile, painter, tile.widget);
    const bool enabled = tile.state & QStyle::State_Enabled;
    tile.icon.paint(painter, places.icon.translated(tile.rect.topLeft()), tile.decorationAlignment,
                    enabled ? QIcon::Normal : QIcon::Disabled,
                    tile.state & QStyle::State_Open ? QIcon::On : QIcon::Off);
    QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(tile.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(tile.palette.color(group, QPalette::Text));
    name.draw(painter, QPointF(nameRect.left(), nameBox.top()));
    painter->restore();
    return true;
}
