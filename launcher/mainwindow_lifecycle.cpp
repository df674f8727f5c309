#include "mainwindow.h"

#include "info.h"
#include "inistore.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QSet>
#include <QSettings>
#include <QTabWidget>

namespace {
const QString SizeGroup = QStringLiteral("Size");
const QString WidthKey = QStringLiteral("width");
const QString HeightKey = QStringLiteral("height");
constexpr int StandardWidth = 800;
constexpr int StandardHeight = 433;

void storeSize(const QString &mainIni, int width, int height)
{
    QSettings settings(mainIni, QSettings::IniFormat);
    settings.beginGroup(SizeGroup);
    settings.setValue(WidthKey, width);
    settings.setValue(HeightKey, height);
    settings.endGroup();
}

// Path values come from a file the user may have edited, so the reset deletes
// only what can be a tab file: an ".ini" file directly in the working
// directory, and never main.ini itself.
bool isRemovableTabFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.endsWith(QLatin1String(".ini")) || name.size() == 4)
        return false;
    if (name.compare(QLatin1String("main.ini"), Qt::CaseInsensitive) == 0)
        return false;
    return info.absoluteDir() == QDir(IniStore::workingDirectory());
}
} // namespace

void MainWindow::setSize()
{
    QSettings settings(mainIniPath, QSettings::IniFormat);
    settings.beginGroup(SizeGroup);
    // A missing or non-numeric value reads as 0.
    const int w = settings.value(WidthKey).toInt();
    const int h = settings.value(HeightKey).toInt();
    settings.endGroup();
    // A missing, garbled or non-positive size keeps the form's own size.
    if (w > 0 && h > 0)
        resize(w, h);
}

void MainWindow::setStandardSize()
{
    storeSize(mainIniPath, StandardWidth, StandardHeight);
    resize(StandardWidth, StandardHeight);
}

void MainWindow::beenden()
{
    storeSize(mainIniPath, width(), height());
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
    // however many keys a hand-edited main.ini has, those of the tabs on
    // screen, and those of the default names, so every default tab starts
    // empty even if a stray file of its name was left behind.
    QSet<QString> tabFiles;
    {
        QSettings settings(mainIniPath, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Path"));
        const QStringList keys = settings.childKeys();
        for (const QString &key : keys)
            tabFiles.insert(settings.value(key).toString());
        settings.endGroup();
    }
    for (int i = 0; i < tabWidget->count(); ++i)
        tabFiles.insert(IniStore::tabFilePath(tabWidget->tabText(i)));
    const QStringList defaults = IniStore::defaultTabNames();
    for (const QString &name : defaults)
        tabFiles.insert(IniStore::tabFilePath(name));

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

    for (const QString &file : qAsConst(tabFiles)) {
        if (isRemovableTabFile(file))
            QFile::remove(file);
    }

    {
        QSettings settings(mainIniPath, QSettings::IniFormat);
        settings.clear();
        settings.sync();
    }
    IniStore::writeDefaultTabs(mainIniPath);
    loadTabs();
    tabWidget->setCurrentIndex(0);
}
