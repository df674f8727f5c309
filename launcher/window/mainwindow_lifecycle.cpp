#include "mainwindow.h"

#include "infodialog.h"
#include "inistore.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

namespace {
const QSize StandardSize(800, 433);
} // namespace

void MainWindow::setSize()
{
    // A missing, garbled or non-positive size keeps the form's own size; one
    // larger than the screen (a hand-edited 2147483647, a smaller monitor
    // than last time) is cut to the screen, where the window can paint.
    QSize stored = IniStore::windowSize(mainIniPath);
    if (stored.width() <= 0 || stored.height() <= 0)
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        stored = stored.boundedTo(screen->availableGeometry().size());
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
    // returns at once here because the window is already closing. A size
    // that could not be stored is told now, while the window is still there.
    beenden();
    showFileNotices();
    event->accept();
}

void MainWindow::openInfo()
{
    if (!infoDialog)
        infoDialog = std::make_unique<InfoDialog>();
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

    removeAllTabs();

    for (const QString &file : tabFiles)
        QFile::remove(file);

    IniStore::resetMainIni(mainIniPath);
    loadTabs();
    tabWidget->setCurrentIndex(0);
}
