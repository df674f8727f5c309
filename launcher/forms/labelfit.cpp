#include "labelfit.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace LabelFit {

namespace {
// The forms keep this much room to their right edge and between widgets.
const int FormMargin = 12;
const int Spacing = 6;

// Room a label takes beside its text: frame, margins and indent.
int textPadding(const QLabel *label)
{
    const QMargins margins = label->contentsMargins();
    return margins.left() + margins.right() + 2 * label->margin() + std::max(label->indent(), 0);
}

// The x a label may grow up to, not included, without covering a neighbour
// on its row.
int rightLimit(const QLabel *label)
{
    const QWidget *form = label->parentWidget();
    const QRect own = label->geometry();
    int limit = form->width() - FormMargin;
    for (const QWidget *other : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect area = other->geometry();
        if (other == label || other->isWindow() || other->isHidden())
            continue;
        const bool sameRow = area.top() <= own.bottom() && area.bottom() >= own.top();
        if (sameRow && area.left() > own.left())
            limit = std::min(limit, area.left() - Spacing);
    }
    return limit;
}
} // namespace

void fitToText(QLabel *label)
{
    if (!label->parentWidget())
        return;
    const QString text = label->text();
    const int needed = label->fontMetrics().horizontalAdvance(text) + textPadding(label);
    if (needed <= label->width())
        return;
    const int width = std::max(label->width(), std::min(needed, rightLimit(label) - label->x()));
    label->resize(width, label->height());
    if (width < needed) {
        label->setToolTip(text);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width - textPadding(label)));
    }
}

void fitAll(QWidget *form)
{
    for (QLabel *label : form->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        fitToText(label);
}

} // namespace LabelFit
