#include "launchertabbar.h"

#include "tabclosemark.h"

#include <QEvent>
#include <QStyle>
#include <QToolButton>

namespace {
// Enough for every title a bar of 30 tabs shows in every place.
constexpr int MaxMeasured = 1024;

// The size the bar lays a tab out with: the close mark's own size, not its
// size hint, which the style computes anew on every call.
QSize buttonSize(const QWidget *button)
{
    return button ? button->size() : QSize();
}
} // namespace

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

bool LauncherTabBar::Measured::operator==(const Measured &other) const
{
    return text == other.text && icon == other.icon && leftButton == other.leftButton
        && rightButton == other.rightButton && place == other.place;
}

uint qHash(const LauncherTabBar::Measured &measured, uint seed)
{
    return qHash(measured.text, seed) ^ qHash(measured.icon) ^ qHash(measured.place)
        ^ qHash(measured.leftButton.width() * 31 + measured.rightButton.width());
}

QSize LauncherTabBar::sizeHint() const
{
    return withTabHeight(QTabBar::sizeHint());
}

QSize LauncherTabBar::minimumSizeHint() const
{
    return withTabHeight(QTabBar::minimumSizeHint());
}

QSize LauncherTabBar::tabSizeHint(int index) const
{
    const int current = currentIndex();
    const QIcon icon = tabIcon(index);
    // The icon size counts only for a tab that shows an icon, as in the
    // bar's own measure; asking for it means asking the style.
    const int iconWidth = icon.isNull() ? 0 : iconSize().width();
    // First, last, selected, beside the selected one, and the bar's own form.
    const int place = (index == 0) | (index == count() - 1) << 1 | (index == current) << 2
        | (index == current - 1) << 3 | (index == current + 1) << 4 | shape() << 5 | documentMode() << 10
        | iconWidth << 11;
    const Measured measured{tabText(index), icon.cacheKey(), buttonSize(tabButton(index, LeftSide)),
                            buttonSize(tabButton(index, RightSide)), place};
    const auto known = m_sizes.constFind(measured);
    if (known != m_sizes.cend())
        return *known;
    if (m_sizes.size() >= MaxMeasured)
        m_sizes.clear();
    return *m_sizes.insert(measured, QTabBar::tabSizeHint(index));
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

void LauncherTabBar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        m_sizes.clear();
        break;
    default:
        break;
    }
    QTabBar::changeEvent(event);
}

QSize LauncherTabBar::withTabHeight(QSize size) const
{
    if (count() == 0)
        size.setHeight(fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this));
    return size;
}
