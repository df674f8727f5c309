/*
 * Gives the dialog, add and placing methods empty bodies, so calling them does nothing.
 */
#include "mainwindow.h"

void MainWindow::openConfAddDialog() {}
void MainWindow::openConfEditDialog() {}
void MainWindow::runAddFlow(const QString &, const QString &) {}
void MainWindow::placeEntry(int, int, QString, QString, QString, QString, QString) {}
