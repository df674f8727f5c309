#include "mainwindow.h"

#include "inistore.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureSynchronizer>
#include <QListView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QThread>
#include <QtConcurrent>

void MainWindow::ensureMainIni()
{
    IniStore::ensureMainIni(mainIniPath);
}

void MainWindow::removeEntry(int position, QString tabFile)
{
    IniStore::removeEntry(tabFile, position);
}

void MainWindow::renumberEntries(QString tabFile)
{
    IniStore::renumberEntries(tabFile);
}

void MainWindow::pruneMissingPrograms(QString tabFile)
{
    IniStore::pruneMissingPrograms(tabFile);
}

void MainWindow::pruneAllTabs()
{
    // One task per file: two tasks rewriting one file at once would lose entries.
    const QStringList tabFiles = IniStore::prunableTabFiles(mainIniPath);
    QFutureSynchronizer<void> tasks;
    for (const QString &tabFile : tabFiles)
        tasks.addFuture(QtConcurrent::run(this, &MainWindow::pruneMissingPrograms, tabFile));
    tasks.waitForFinished();
}

void MainWindow::loadTabs()
{
    const QList<IniStore::Tab> tabs = IniStore::shownTabs(mainIniPath);
    int index = 0;
    for (const IniStore::Tab &tab : tabs) {
        QListView *view = createTabView(true);
        // Into its tab before it gets its entries: a styled view that joins
        // the window lays out every item at once, which it does again anyway
        // when it is first shown.
        tabWidget->insertTab(index, view, tab.name);
        QStandardItemModel *model = nullptr;
        if (!tab.readOnly && !tab.file.isEmpty() && QFile::exists(tab.file))
            model = QtConcurrent::run(this, &MainWindow::loadTabModel, tab.file).result();
        else
            model = new QStandardItemModel;
        setViewModel(view, model);
        ++index;
    }
}

QStandardItemModel *MainWindow::loadTabModel(QString tabFile)
{
    auto *model = new QStandardItemModel;
    QList<QStandardItem *> items;
    const QStringList values = IniStore::entryValues(tabFile);
    items.reserve(values.size());
    for (const QString &value : values) {
        const IniStore::Entry entry = IniStore::splitEntry(value);
        items << QtConcurrent::run(this, &MainWindow::createProgramItem, entry.path, entry.name).result();
    }
    if (!items.isEmpty())
        model->appendColumn(items);
    // Built on a pool thread; the view that shows it and deletes it lives on
    // the GUI thread, so hand it over before it leaves this task.
    if (model->thread() != thread())
        model->moveToThread(thread());
    return model;
}

QStandardItem *MainWindow::createProgramItem(QString path, QString name)
{
    // Items are made one at a time (every task is awaited before the next
    // starts), so the shared provider is never used by two threads at once.
    const QIcon icon = iconProvider.icon(path);
    auto *item = new QStandardItem;
    item->setData(name, Qt::DisplayRole);
    item->setData(icon, Qt::DecorationRole);
    item->setData(name, Qt::ToolTipRole);
    return item;
}
