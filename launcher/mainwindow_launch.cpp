#include "mainwindow.h"

void MainWindow::startProgramms() {}
void MainWindow::startProgramm() {}
