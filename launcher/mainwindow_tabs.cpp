/*
 * The tab-editing members have empty bodies here, and the name check answers false for every name
 * and origin.
 */
#include "mainwindow.h"

#include <QMouseEvent>

void MainWindow::addTab() {}
void MainWindow::renameTab() {}
void MainWindow::closeTab(int) {}
void MainWindow::changeTabOrder() {}
bool MainWindow::tabNameExists(QString, NameOrigin) { return false; }
void MainWindow::renameTabFile(QString, QString) {}
void MainWindow::renumberTabControl(int) {}
void MainWindow::mousePressEvent(QMouseEvent *) {}
