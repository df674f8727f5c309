/*
 * Draws a tab's close button from two icons, choosing by the pointer at each paint and taking its
 * size from the widget style.
 */
#include "tabclosemark.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>

TabCloseMark::TabCloseMark(const QIcon &picture, const QIcon &litPicture, QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(picture)
    , m_litPicture(litPicture)
{
    // A click on the cross leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Set outright, or the cross would inherit its parent's cursor.
    setCursor(Qt::ArrowCursor);
    // Qt's own words for its close buttons, in the language Qt was given.
    setToolTip(QCoreApplication::translate("CloseButton", "Close Tab"));
    resize(sizeHint());
}

QSize TabCloseMark::sizeHint() const
{
    // The style must be applied before its measures are asked for.
    ensurePolished();
    return QSize(style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, this),
                 style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, nullptr, this));
}

void TabCloseMark::enterEvent(QEvent *event)
{
    // Disabled, the cross looks the same with or without the pointer, so no repaint is needed.
    if (isEnabled())
        update();
    QAbstractButton::enterEvent(event);
}

void TabCloseMark::leaveEvent(QEvent *event)
{
    if (isEnabled())
        update();
    QAbstractButton::leaveEvent(event);
}

void TabCloseMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QIcon &picture = isEnabled() && underMouse() ? m_litPicture : m_picture;
    picture.paint(&painter, rect(), Qt::AlignCenter);
}
