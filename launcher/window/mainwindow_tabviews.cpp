#include "mainwindow.h"

#include "inistore.h"
#include "volumeprober.h"
#include "programitem.h"

#include <QFile>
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
    // Only what is really gone goes: a program whose folder cannot be
    // reached, or whose volume has not answered in time, stays in its file.
    IniStore::pruneMissingPrograms(tabFile, [this](const QString &path) {
        return volumeProber->await(path).reach == ProgramReach::Gone;
    });
}

void MainWindow::pruneAllTabs()
{
    // Every volume is asked before any task waits, so each slow volume costs
    // one wait for all tabs together and the local ones are looked up meanwhile.
    // One task per file: two tasks rewriting one file at once would lose entries.
    const QStringList tabFiles = IniStore::prunableTabFiles(mainIniPath);
    requestAllPrograms(tabFiles);
    QFutureSynchronizer<void> tasks;
    for (const QString &tabFile : tabFiles)
        tasks.addFuture(QtConcurrent::run(this, &MainWindow::pruneMissingPrograms, tabFile));
    tasks.waitForFinished();
}

void MainWindow::requestAllPrograms(const QStringList &tabFiles)
{
    for (const QString &tabFile : tabFiles)
        requestPrograms(IniStore::entryValues(tabFile));
}

void MainWindow::requestPrograms(const QStringList &entryValues)
{
    QStringList paths;
    paths.reserve(entryValues.size());
    for (const QString &value : entryValues)
        paths << IniStore::splitEntry(value).path;
    volumeProber->request(paths);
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
    // All at once, so a slow volume is waited for once, not once per entry.
    // At start-up the pruning has asked already and this finds the answers.
    requestPrograms(values);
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
    // The icon comes with the answer, made on the lookup thread of the
    // program's volume; without an answer in time the standard icon stands
    // in until showLateAnswer() fills it in.
    auto *item = new QStandardItem;
    ProgramItem::setUp(item, name, path, volumeProber->await(path), standardIcon);
    return item;
}

QStandardItem *MainWindow::newProgramItem(const QString &path, const QString &name)
{
    volumeProber->forgetAnswers();
    return createProgramItem(path, name);
}

void MainWindow::showLateAnswer(const QString &path, const ProgramAnswer &answer)
{
    for (int tab = 0; tab < tabWidget->count(); ++tab) {
        QStandardItemModel *model = modelAt(tab);
        if (!model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStandardItem *item = model->item(row);
            if (ProgramItem::reach(item) == ProgramReach::Unknown
                && item->data(ProgramItem::PathRole).toString() == path)
                ProgramItem::showAnswer(item, answer, standardIcon);
        }
    }
}
