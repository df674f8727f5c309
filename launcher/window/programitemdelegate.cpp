#include "programitemdelegate.h"

#include "programitem.h"

#include <QApplication>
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
} // namespace

void ProgramItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (ProgramReach(index.data(ProgramItem::ReachRole).toInt()) == ProgramReach::Unreachable)
        option->state &= ~QStyle::State_Enabled;
}

QSize ProgramItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *grid = qobject_cast<const QListView *>(option.widget);
    if (!grid || grid->viewMode() != QListView::IconMode || !grid->gridSize().isValid() || grid->wordWrap())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem tile = option;
    initStyleOption(&tile, index);
    if (!isOneLatinLine(tile.text))
        return QStyledItemDelegate::sizeHint(option, index);
    const QString look = tile.font.key() + QStringLiteral("|%1x%2|%3")
                                              .arg(tile.decorationSize.width())
                                              .arg(tile.decorationSize.height())
                                              .arg(int(tile.features));
    auto height = m_tileHeights.constFind(look);
    if (height == m_tileHeights.cend()) {
        // Every one-line name makes a tile of the same height.
        tile.text = QStringLiteral("X");
        const QStyle *style = grid->style();
        height = m_tileHeights.insert(look, style->sizeFromContents(QStyle::CT_ItemViewItem, &tile, QSize(), grid).height());
    }
    return QSize(grid->gridSize().width(), *height);
}
