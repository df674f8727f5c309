#include "programitemdelegate.h"

#include "programitem.h"

void ProgramItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (ProgramReach(index.data(ProgramItem::ReachRole).toInt()) == ProgramReach::Unreachable)
        option->state &= ~QStyle::State_Enabled;
}
