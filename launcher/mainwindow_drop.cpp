#include "mainwindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>

void MainWindow::dragEnterEvent(QDragEnterEvent *event) { event->accept(); }
void MainWindow::dropEvent(QDropEvent *) {}
QString MainWindow::checkDroppedFile(QString) { return QString(); }
void MainWindow::addProgramm(QString) {}
bool MainWindow::isNormalModus() const { return true; }
void MainWindow::changeModus() {}
