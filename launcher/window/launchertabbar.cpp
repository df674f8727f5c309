#include "launchertabbar.h"

#include <QStyle>

QSize LauncherTabBar::sizeHint() const
{
    return withTabHeight(QTabBar::sizeHint());
}

QSize LauncherTabBar::minimumSizeHint() const
{
    return withTabHeight(QTabBar::minimumSizeHint());
}

QSize LauncherTabBar::withTabHeight(QSize size) const
{
    if (count() == 0)
        size.setHeight(fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this));
    return size;
}
