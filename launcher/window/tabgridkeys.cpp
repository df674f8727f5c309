#include "tabgridkeys.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {
// A view that gets the keyboard marks its first icon without choosing it;
// Enter on that marked icon means it, as it does in a file manager. Delete
// stays with what was really chosen.
void chooseMarkedIcon(QObject *watched)
{
    auto *view = qobject_cast<QAbstractItemView *>(watched);
    if (!view || !view->selectionModel() || view->selectionModel()->hasSelection())
        return;
    const QModelIndex marked = view->currentIndex();
    if (marked.isValid())
        view->selectionModel()->select(marked, QItemSelectionModel::ClearAndSelect);
}
} // namespace

bool TabGridKeys::opensSearch(const QString &text, Qt::KeyboardModifiers modifiers)
{
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool TabGridKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            chooseMarkedIcon(watched);
            emit startRequested();
            return true;
        }
        if (modifiers == Qt::ShiftModifier) {
            chooseMarkedIcon(watched);
            emit startAloneRequested();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (modifiers != Qt::NoModifier)
            return false;
        emit removeRequested();
        return true;
    case Qt::Key_E:
        if (modifiers == Qt::ControlModifier) {
            chooseMarkedIcon(watched);
            emit editRequested();
            return true;
        }
        break;
    default:
        break;
    }
    // The view would jump to the icon whose name begins with the letter; the
    // search finds it in every tab instead.
    if (opensSearch(key->text(), modifiers)) {
        emit typed(key->text());
        return true;
    }
    return false;
}
