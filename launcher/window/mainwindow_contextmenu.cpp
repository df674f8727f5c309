/*
 * Offers a right-click menu for the tile under the pointer and, for "Löschen", takes the selected
 * entry out of its tab file and reloads the view from there.
 */
#include "mainwindow.h"

#include <QAction>
#include <QListView>
#include <QMenu>

#include <memory>

void MainWindow::openContextMenu(QPoint point)
{
    QListView *view = currentView();
    // Leaving here, before an action is made, means a click beside the tiles leaves nothing to
    // delete.
    if (!view || !view->indexAt(point).isValid())
        return;

    auto *removeEntryAction = new QAction(QStringLiteral("Löschen"), this);
    auto *editAction = new QAction(QStringLiteral("Bearbeiten"), this);
    auto *startAloneAction = new QAction(QStringLiteral("Starte"), this);
    startAloneAction->setToolTip(QStringLiteral(
        "Startet nur das Programm! Ohne die anderen Programme die eventuell mitgestartet werden sollen."));
    auto *startAllAction = new QAction(QStringLiteral("Starten"), this);
    startAllAction->setToolTip(
        QStringLiteral("Startet das Programm und die eventuell zusätzlich angegebenen Programme!"));

    // Qt matches these slot names at run time, so a renamed slot still compiles and its menu item
    // does nothing.
    connect(removeEntryAction, SIGNAL(triggered()), this, SLOT(removeAction()));
    connect(editAction, SIGNAL(triggered()), this, SLOT(openConfEditDialog()));
    connect(startAloneAction, SIGNAL(triggered()), this, SLOT(startProgramm()));
    connect(startAllAction, SIGNAL(triggered()), this, SLOT(startProgramms()));

    // The menu and its actions live for this one opening; deleting them
    // afterwards keeps every right click from leaving four actions behind.
    const std::unique_ptr<QMenu> menu(new QMenu(this));
    // Array order is menu order. Declared after the menu, the actions are destroyed before it.
    const std::unique_ptr<QAction> actions[] = {
        std::unique_ptr<QAction>(startAloneAction), std::unique_ptr<QAction>(startAllAction),
        std::unique_ptr<QAction>(editAction), std::unique_ptr<QAction>(removeEntryAction)};
    for (const auto &action : actions)
        menu->addAction(action.get());
    // QMenu hides tooltips by default, and only they explain "Starte" against "Starten".
    menu->setToolTipsVisible(true);

    // Blocks until the menu closes. A point (10, 20) opens it at (35, 85) of the window.
    menu->exec(mapToGlobal(point) + QPoint(25, 65));
}

void MainWindow::removeAction()
{
    QListView *view = currentView();
    const int position = selectedPosition();
    if (!view || position == 0)
        return;
    const QString tabFile = currentTabFile();
    removeEntry(position, tabFile);
    renumberEntries(tabFile);
    reloadView(view, tabFile);
}
