#include "mainwindow.h"

#include "info.h"
#include "inistore.h"

#include <QCloseEvent>
#include <QFile>
#include <QListView>
#include <QTabWidget>

namespace {
const QSize StandardSize(800, 433);
} // namespace

void MainWindow::setSize()
{
    // A missing, garbled or non-positive size keeps the form's own size.
    const QSize stored = IniStore::windowSize(mainIniPath);
    if (stored.width() > 0 && stored.height() > 0)
        resize(stored);
}

void MainWindow::setStandardSize()
{
    IniStore::writeWindowSize(mainIniPath, StandardSize);
    resize(StandardSize);
}

void MainWindow::beenden()
{
    IniStore::writeWindowSize(mainIniPath, size());
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Every way of closing stores the size. The close() inside beenden()
    // returns at once here because the window is already closing.
    beenden();
    event->accept();
}

void MainWindow::openInfo()
{
    if (!infoDialog)
        infoDialog = new Info;
    infoDialog->exec();
    infoDialog->raise();
    infoDialog->activateWindow();
}

void MainWindow::makeStandard()
{
    // Every file that can hold a former tab's entries: those named in Path,
    // those of the tabs on screen, and those of the default names, so every
    // default tab starts empty even if a stray file of its name was left behind.
    const QStringList tabFiles = IniStore::resettableTabFiles(mainIniPath, tabTitles());

    while (tabWidget->count() > 0) {
        QWidget *page = tabWidget->widget(tabWidget->count() - 1);
        tabWidget->removeTab(tabWidget->count() - 1);
        // Models are handed to the views without a parent, so they go with them.
        QAbstractItemModel *model = nullptr;
        if (auto *view = qobject_cast<QListView *>(page))
            model = view->model();
        delete page;
        if (model && model->parent() == nullptr)
            delete model;
    }

    for (const QString &file : tabFiles)
        QFile::remove(file);

    IniStore::resetMainIni(mainIniPath);
    loadTabs();
    tabWidget->setCurrentIndex(0);
}
