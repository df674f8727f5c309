#include "tabgridkeys.h"

#include "entrykeys.h"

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

bool TabGridKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (EntryKeys::actionFor(*key)) {
    case EntryKeys::Action::Start:
        chooseMarkedIcon(watched);
        emit startRequested();
        return true;
    case EntryKeys::Action::StartAlone:
        chooseMarkedIcon(watched);
        emit startAloneRequested();
        return true;
    case EntryKeys::Action::Edit:
        chooseMarkedIcon(watched);
        emit editRequested();
        return true;
    case EntryKeys::Action::None:
        break;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        emit removeRequested();
        return true;
    }
    if ((key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
        || (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)) {
        chooseMarkedIcon(watched);
        emit menuRequested();
        return true;
    }
    // The view would jump to the icon whose name begins with the letter; the
    // search finds it in every tab instead.
    if (EntryKeys::opensSearch(key->text(), modifiers)) {
        emit typed(key->text());
        return true;
    }
    return false;
}
