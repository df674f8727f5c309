/*
 * Gives openContextMenu and removeAction empty bodies, so calling them does nothing.
 */
#include "mainwindow.h"

void MainWindow::openContextMenu(QPoint) {}
void MainWindow::removeAction() {}
