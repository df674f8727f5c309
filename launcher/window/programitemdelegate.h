#ifndef PROGRAMITEMDELEGATE_H
#define PROGRAMITEMDELEGATE_H

#include <QStyledItemDelegate>

// Draws the icon of a program that cannot be reached as the style draws a
// disabled one, greyed. The item itself stays enabled, so it can still be
// selected, edited, removed and double-clicked (which then says why nothing
// starts).
class ProgramItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

#endif
