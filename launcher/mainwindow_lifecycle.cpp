#include "mainwindow.h"

#include <QCloseEvent>

void MainWindow::makeStandard() {}
void MainWindow::setSize() {}
void MainWindow::setStandardSize() {}
void MainWindow::beenden() {}
void MainWindow::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
void MainWindow::openInfo() {}
