#include "mainwindow.h"

#include "entrydialog.h"
#include "inistore.h"

#include <QListView>
#include <QStandardItemModel>

void MainWindow::openConfAddDialog()
{
    runAddFlow(QString(), QString());
}

void MainWindow::runAddFlow(const QString &name, const QString &path)
{
    QListView *view = currentView();
    QStandardItemModel *model = currentModel();
    if (!view || !model)
        return;
    const int count = model->rowCount();
    const QString tabFile = currentTabFile();
    if (refuseFullTab(count) || refuseReadOnlyTab())
        return;

    EntryDialog dialog;
    dialog.prepareAdd(name, path, count, mainIniPath, tabFile);
    dialog.exec();
    if (dialog.result() != QDialog::Accepted)
        return;

    const int id = dialog.id();
    if (id == count + 1) {
        // Appending moves nobody, so the view only needs the one new icon.
        const int position = IniStore::appendEntry(
            tabFile, IniStore::joinEntry(dialog.name(), dialog.path(), dialog.services(), dialog.companions()));
        if (position == id)
            model->insertRow(id - 1, newProgramItem(dialog.path(), dialog.name()));
        else
            reloadView(view, tabFile); // not stored, or the file held more than shown
        return;
    }
    placeEntry(id, dialog.fromPosition(), tabFile, dialog.name(), dialog.path(), dialog.services(),
               dialog.companions());
    reloadView(view, tabFile);
}

void MainWindow::openConfEditDialog()
{
    editEntry(tabWidget->currentIndex(), selectedPosition());
}

void MainWindow::editEntry(int tabIndex, int position)
{
    QListView *view = viewAt(tabIndex);
    QStandardItemModel *model = modelAt(tabIndex);
    if (!view || !model || position == 0)
        return;
    const int count = model->rowCount();
    const QString tabFile = this->tabFile(tabIndex);
    // A value edited by hand may lack fields; they open empty.
    const IniStore::Entry entry = IniStore::splitEntry(IniStore::entryValue(tabFile, position));

    EntryDialog dialog;
    dialog.prepareEdit(entry.name, entry.path, entry.services, entry.companions, position, count,
                       mainIniPath, tabFile);
    dialog.exec();
    if (dialog.result() != QDialog::Accepted)
        return;

    placeEntry(dialog.id(), dialog.fromPosition(), tabFile, dialog.name(), dialog.path(),
               dialog.services(), dialog.companions());
    reloadView(view, tabFile);
}

void MainWindow::placeEntry(int newPosition, int fromPosition, QString tabFile, QString name,
                            QString path, QString services, QString companions)
{
    IniStore::placeEntry(tabFile, newPosition, fromPosition,
                         IniStore::joinEntry(name, path, services, companions));
}
