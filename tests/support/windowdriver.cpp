/*
 * Lets tests drive the main window without reaching into its members. Widgets are found by type or
 * object name in the window's child tree, names and counts are read from the views' models, and
 * start, edit and remove are asked for by emitting the tab widget's signals with the selected
 * entry. selectIcon() therefore comes before startSelected(), editSelected() or removeSelected().
 * editEntry() joins these steps and also answers the dialog they open.
 */
#include "windowdriver.h"

#include "entrydialog.h"
#include "entryflow.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "tabflow.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace WindowDriver {

LauncherTabs *tabs(const MainWindow &window)
{
    // The functions below count on this being found, so renaming the widget means changing the
    // name here too.
    return window.findChild<LauncherTabs *>(QStringLiteral("tabWidget"));
}

EntryFlow *entryFlow(const MainWindow &window)
{
    return window.findChild<EntryFlow *>();
}

TabFlow *tabFlow(const MainWindow &window)
{
    return window.findChild<TabFlow *>();
}

QPushButton *button(const MainWindow &window, const char *objectName)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(objectName));
}

QToolButton *addTabButton(const MainWindow &window)
{
    return window.findChild<QToolButton *>(QStringLiteral("addButton"));
}

QStringList tabTitles(const MainWindow &window)
{
    return tabs(window)->tabNames();
}

QListView *tabView(const MainWindow &window, int index)
{
    return tabs(window)->view(index);
}

QListView *currentView(const MainWindow &window)
{
    return tabs(window)->view(tabs(window)->currentIndex());
}

QStringList shownNames(const QListView *view)
{
    QStringList names;
    // A null view or one without a model gives an empty list, the same as a tab with no icons.
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r)
        names << model->index(r, 0).data(Qt::DisplayRole).toString();
    return names;
}

QStringList shownNames(const MainWindow &window, int index)
{
    return shownNames(tabView(window, index));
}

QStringList currentNames(const MainWindow &window)
{
    return shownNames(currentView(window));
}

int iconCount(const MainWindow &window)
{
    int count = 0;
    for (int i = 0; i < tabs(window)->count(); ++i) {
        const QListView *view = tabView(window, i);
        if (view && view->model())
            count += view->model()->rowCount();
    }
    return count;
}

int currentIconCount(const MainWindow &window)
{
    const QListView *view = currentView(window);
    return view && view->model() ? view->model()->rowCount() : 0;
}

bool selectIcon(const MainWindow &window, int row)
{
    QListView *view = currentView(window);
    if (!view || !view->model() || !view->selectionModel() || row < 0 || row >= view->model()->rowCount())
        return false;
    view->setCurrentIndex(view->model()->index(row, 0));
    // Making the index current selects it by the view's selection rules; the count confirms that
    // exactly one icon ended up selected.
    return view->selectionModel()->selectedIndexes().size() == 1;
}

void startSelected(const MainWindow &window, StartScope scope)
{
    LauncherTabs *shown = tabs(window);
    emit shown->startRequested(shown->selectedEntry(), scope);
}

void editSelected(const MainWindow &window)
{
    LauncherTabs *shown = tabs(window);
    emit shown->editRequested(shown->selectedEntry());
}

void removeSelected(const MainWindow &window)
{
    LauncherTabs *shown = tabs(window);
    emit shown->removeRequested(shown->selectedEntry());
}

bool editEntry(const MainWindow &window, int row, int newId)
{
    if (!selectIcon(window, row))
        return false;
    bool answered = false;
    // Fires inside the dialog's own event loop, as soon as it is shown; a
    // local timer cannot fire later into someone else's dialog.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&answered, newId] {
        auto *dialog = qobject_cast<EntryDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_3"));
        auto *save = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"));
        if (!id || !save) {
            dialog->reject();
            return;
        }
        // A refusal would open a warning box inside click(); close it so the
        // run goes on and reports the failure instead of waiting forever.
        QTimer::singleShot(0, dialog, [] {
            // When no box came up, the active modal widget may still be the entry dialog, which
            // the cast spares.
            if (QWidget *box = QApplication::activeModalWidget()) {
                if (!qobject_cast<EntryDialog *>(box))
                    box->close();
            }
        });
        id->setText(QString::number(newId));
        save->click();
        // Read after click() has returned, when the dialog has taken or refused the id; a refused
        // one is rejected so its event loop ends.
        answered = dialog->result() == QDialog::Accepted;
        if (!answered)
            dialog->reject();
    });
    // Must start before editSelected(), which does not return until the dialog is closed; a zero
    // timer waits for the next event loop to run, here the dialog's.
    answer.start(0);
    editSelected(window);
    // The dialog's leftovers go now, not at some later event loop turn, so
    // memory is measured after every cycle's clean-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still false when no EntryDialog was active at the timer's turn, a widget was not found, or
    // the save was refused.
    return answered;
}

} // namespace WindowDriver
