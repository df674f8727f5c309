/*
 * Answers a popup menu from a 10 ms timer, which goes on firing while the menu's event loop runs.
 * poll() first copies what the menu shows into the public fields, then leaves the answer to a
 * fresh event, and m_busy keeps ticks in between from recording the same menu twice. The static
 * helpers make the input that brings such a menu up.
 */
#include "menuanswerer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QtTest>

MenuAnswerer::MenuAnswerer(const QString &choice)
    : m_choice(choice)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start(10);
}

void MenuAnswerer::poll()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible() || m_busy)
        return;
    m_busy = true;
    ++menusSeen;
    position = menu->pos();
    parent = menu->parentWidget();
    toolTipsVisible = menu->toolTipsVisible();
    QAction *chosen = nullptr;
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        texts << action->text();
        toolTips << action->toolTip();
        if (action->text() == m_choice)
            chosen = action;
    }
    QPointer<QMenu> guard(menu);
    QTimer::singleShot(0, this, [this, guard, chosen] {
        if (guard) {
            if (chosen)
                guard->setActiveAction(chosen);
            // Hidden before the action triggers, so a slot that opens a dialog does not run with
            // the popup still up.
            guard->hide();
            if (chosen)
                chosen->trigger();
        }
        m_busy = false;
    });
}

void MenuAnswerer::rightClick(QListView *view, const QPoint &pos)
{
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
}

QPoint MenuAnswerer::iconCenter(QListView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}
