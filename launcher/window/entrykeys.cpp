/*
 * Turns key presses into entry actions and decides which typed text goes to the search, without
 * keeping state.
 */
#include "entrykeys.h"

#include <QKeyEvent>

namespace EntryKeys {

Action actionFor(const QKeyEvent &event)
{
    // Enter on the number block carries the keypad flag; it is the same key.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier)
            return Action::Start;
        if (modifiers == Qt::ShiftModifier)
            return Action::StartAlone;
        // Ctrl+Enter or Ctrl+Shift+Enter ends here and starts nothing.
        return Action::None;
    case Qt::Key_E:
        return modifiers == Qt::ControlModifier ? Action::Edit : Action::None;
    default:
        return Action::None;
    }
}

bool opensSearch(const QString &text, Qt::KeyboardModifiers modifiers)
{
    // Only the first character is judged, after the empty check that at(0) needs. Shift is let
    // through, so "A" opens the search.
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace EntryKeys
