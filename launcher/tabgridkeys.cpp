/*
 * Turns key presses on the watched view into signals before the view handles them: returning true
 * eats the event, returning false lets it through. Enter, Delete and Ctrl+E are matched first by
 * exact modifiers; a plain E and the remaining keys go on to the test for text that opens the
 * search.
 */
#include "tabgridkeys.h"

#include <QKeyEvent>

bool TabGridKeys::opensSearch(const QString &text, Qt::KeyboardModifiers modifiers)
{
    // Shift is not ruled out, so capital letters count; the empty test comes first because at(0)
    // needs a character.
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool TabGridKeys::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries the keypad flag, which would make the comparison with
    // NoModifier fail.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            emit startRequested();
            return true;
        }
        if (modifiers == Qt::ShiftModifier) {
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
