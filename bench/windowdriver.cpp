#include "windowdriver.h"

#include "entrydialog.h"
#include "mainwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace WindowDriver {

namespace {
QListView *currentView(const MainWindow &window)
{
    return qobject_cast<QListView *>(window.tabWidget->currentWidget());
}
} // namespace

int iconCount(const MainWindow &window)
{
    int count = 0;
    for (int i = 0; i < window.tabWidget->count(); ++i) {
        auto *view = qobject_cast<QListView *>(window.tabWidget->widget(i));
        if (view && view->model())
            count += view->model()->rowCount();
    }
    return count;
}

int currentIconCount(const MainWindow &window)
{
    QListView *view = currentView(window);
    return view && view->model() ? view->model()->rowCount() : 0;
}

bool select(MainWindow &window, int row)
{
    QListView *view = currentView(window);
    if (!view || !view->model() || !view->selectionModel() || row >= view->model()->rowCount())
        return false;
    view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    return true;
}

bool editEntry(MainWindow &window, int row, int newId)
{
    if (!select(window, row))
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
            if (QWidget *box = QApplication::activeModalWidget()) {
                if (!qobject_cast<EntryDialog *>(box))
                    box->close();
            }
        });
        id->setText(QString::number(newId));
        save->click();
        answered = dialog->result() == QDialog::Accepted;
        if (!answered)
            dialog->reject();
    });
    answer.start(0);
    window.openConfEditDialog();
    // The dialog's leftovers go now, not at some later event loop turn, so
    // memory is measured after every cycle's clean-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return answered;
}

} // namespace WindowDriver
