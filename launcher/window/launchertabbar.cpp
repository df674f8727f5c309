#include "launchertabbar.h"

#include "tabclosemark.h"

#include <QStyle>
#include <QToolButton>

LauncherTabBar::LauncherTabBar(QWidget *parent)
    : QTabBar(parent)
{
    // The tab under the pointer is drawn as such, in styles that show it.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // The arrows that scroll a long row of tabs are for the mouse: the keys
    // move between tabs themselves (Ctrl+Tab), and Tab goes on to the icons.
    for (QToolButton *arrow : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        arrow->setFocusPolicy(Qt::NoFocus);
}

QSize LauncherTabBar::sizeHint() const
{
    return withTabHeight(QTabBar::sizeHint());
}

QSize LauncherTabBar::minimumSizeHint() const
{
    return withTabHeight(QTabBar::minimumSizeHint());
}

void LauncherTabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    giveCloseMark(index);
}

QTabBar::ButtonPosition LauncherTabBar::closeSide() const
{
    return ButtonPosition(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
}

void LauncherTabBar::giveCloseMark(int index)
{
    if (m_markPicture.isNull()) {
        m_markPicture = QIcon(QStringLiteral(":/Bilder/CloseButton.png"));
        m_litMarkPicture = QIcon(QStringLiteral(":/Bilder/CloseButtonhover.png"));
    }
    auto *mark = new TabCloseMark(m_markPicture, m_litMarkPicture, this);
    // The tab it closes is the one it sits on when clicked: tabs move.
    connect(mark, &QAbstractButton::clicked, this, [this, mark] {
        for (int i = 0; i < count(); ++i) {
            if (tabButton(i, LeftSide) == mark || tabButton(i, RightSide) == mark) {
                emit tabCloseRequested(i);
                return;
            }
        }
    });
    setTabButton(index, closeSide(), mark);
}

QSize LauncherTabBar::withTabHeight(QSize size) const
{
    if (count() == 0)
        size.setHeight(fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this));
    return size;
}
