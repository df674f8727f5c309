#include "narrowscrollbarstyle.h"

#include <QScrollBar>

NarrowScrollBarStyle::NarrowScrollBarStyle(QObject *parent)
{
    // Without a base style of its own it follows the application's.
    setParent(parent);
}

int NarrowScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Asked by the grid, which leaves room for its bar.
    const auto *bar = qobject_cast<const QScrollBar *>(widget);
    if (metric == PM_ScrollBarExtent && bar && bar->orientation() == Qt::Vertical)
        return Width;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
