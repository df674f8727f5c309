#include "mainwindow.h"

#include "ui_mainwindow.h"
#include "inistore.h"
#include "tabnames.h"

#include <QFile>
#include <QInputDialog>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>

namespace {
const QString OrderFixedText = QStringLiteral("Tabreihenfolge ändern");
const QString OrderMovingText = QStringLiteral("Tabreihenfolge speichern");
const QString TabLimitMessage = QStringLiteral(
    "Es sind maximal 30 Tabs erlaubt. Entweder bestehende Tabs löschen, oder entsprechend "
    "existierende Tabs ändern.");
const QString NameTakenMessage =
    QStringLiteral("Tabname existiert schon. Bitte einen anderen Tabname wählen.");
const QString EmptyNameMessage = QStringLiteral(
    "Der neue Tabname darf nicht leer sein. Geben sie mindestens ein Zeichen ein!");
const QString UnusableNameMessage = QStringLiteral(
    "Der Tabname darf keines der Zeichen / \\ : * ? \" < > | enthalten und nicht nur aus Punkten "
    "oder Leerzeichen bestehen. Die Namen main, CON, PRN, AUX, NUL, COM1 bis COM9 und LPT1 bis "
    "LPT9 sind nicht erlaubt. Bitte einen anderen Tabname wählen.");
const QString LastTabMessage = QStringLiteral("Der letzte Tab darf nicht gelöscht werden!");
} // namespace

void MainWindow::addTab()
{
    if (tabWidget->count() >= IniStore::MaxTabs) {
        warn(TabLimitMessage);
        return;
    }
    const int count = tabWidget->count();
    const QString name = QInputDialog::getText(this, tr("Tabnamen festlegen"), tr("Neuer Tabname:"),
                                               QLineEdit::Normal, QString());
    if (name.isEmpty())
        return;
    if (!TabNames::isUsableAsFileName(name)) {
        if (warn(UnusableNameMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            addTab();
        return;
    }
    if (tabNameExists(name, NameOrigin::Add))
        return;

    if (!IniStore::addTab(mainIniPath, count + 1, name))
        return; // main.ini does not list it, so neither does the tab bar

    QListView *view = createTabView(false);
    setViewModel(view, new QStandardItemModel);
    const QString tabFile = IniStore::tabFilePath(name);
    // A file left behind under this name is what the tab will show after the
    // next start, and new entries are numbered after what the view shows.
    if (QFile::exists(tabFile))
        reloadView(view, tabFile);
    tabWidget->insertTab(count, view, name);
}

void MainWindow::renameTab()
{
    const int index = tabWidget->currentIndex();
    if (index < 0)
        return;
    const QString oldName = tabWidget->tabText(index);
    bool confirmed = false;
    const QString newName = QInputDialog::getText(this, tr("Tabnamen ändern"), tr("Neuer Tabname:"),
                                                  QLineEdit::Normal, QString(), &confirmed);
    if (newName.isEmpty()) {
        if (confirmed
            && warn(EmptyNameMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            renameTab();
        return;
    }
    if (!TabNames::isUsableAsFileName(newName)) {
        if (warn(UnusableNameMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            renameTab();
        return;
    }
    if (tabNameExists(newName, NameOrigin::Rename) || !confirmed)
        return;

    // While tabs are being moved, main.ini still holds the old order; storing
    // the shown one first makes the key at this position the chosen tab's.
    if (ui->pushButton_2->text() == OrderMovingText)
        IniStore::writeTabOrder(mainIniPath, tabTitles());
    if (!IniStore::renameTab(mainIniPath, index + 1, oldName, newName))
        return; // main.ini keeps the old name, so the tab does too
    tabWidget->setTabText(index, newName);
    renameTabFile(oldName, newName);
    // The tab now reads and writes the file of its new name; the view must
    // show that file even when the old one could not be moved.
    if (QListView *view = viewAt(index))
        reloadView(view, IniStore::tabFilePath(newName));
}

bool MainWindow::tabNameExists(QString name, NameOrigin origin)
{
    const QStringList names = IniStore::tabNames(mainIniPath);
    if (!names.contains(name, Qt::CaseInsensitive))
        return false;
    if (warn(NameTakenMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (origin == NameOrigin::Add)
            addTab();
        else
            renameTab();
    }
    return true;
}

void MainWindow::renameTabFile(QString oldName, QString newName)
{
    IniStore::renameTabFile(oldName, newName);
}

void MainWindow::closeTab(int index)
{
    if (tabWidget->count() < 2) {
        warn(LastTabMessage);
        return;
    }
    if (index < 0 || index >= tabWidget->count())
        return;
    if (ui->pushButton_2->text() == OrderMovingText)
        IniStore::writeTabOrder(mainIniPath, tabTitles());

    QString name;
    if (!IniStore::removeTab(mainIniPath, index + 1, &name))
        return; // main.ini still lists the tab, so it stays

    removeTabPage(index);

    IniStore::removeTabFile(name);
    renumberTabControl();
}

void MainWindow::renumberTabControl()
{
    IniStore::renumberTabs(mainIniPath);
}

void MainWindow::changeTabOrder()
{
    if (ui->pushButton_2->text() != OrderMovingText) {
        tabWidget->setMovable(true);
        ui->pushButton_2->setText(OrderMovingText);
        return;
    }
    tabWidget->setMovable(false);
    ui->pushButton_2->setText(OrderFixedText);
    if (!IniStore::writeTabOrder(mainIniPath, tabTitles())) {
        // The bar shows the order main.ini really holds.
        removeAllTabs();
        loadTabs();
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        renameTab();
}
