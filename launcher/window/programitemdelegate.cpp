#include "programitemdelegate.h"

#include "programitem.h"

#include <QListView>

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
                 tileHeight(Look{tile.font, tile.decorationSize, int(tile.features)}, [&] {
                     tile.text = QStringLiteral("X");
                     return grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &tile, QSize(), grid).height();
                 }));
}

bool ProgramItemDelegate::Look::operator==(const Look &other) const
{
    return features == other.features && decorationSize == other.decorationSize && font == other.font;
}

template<typename Make>
int ProgramItemDelegate::tileHeight(const Look &look, Make make) const
{
    QVector<QPair<Look, int>> &kept = m_tileHeights;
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
