#ifndef ENTRYKEYS_H
#define ENTRYKEYS_H

#include <QString>
#include <Qt>

class QKeyEvent;

// The keys that act on a chosen entry, the same in a tab's grid and in the
// search: Enter starts it with everything, Shift+Enter the program alone,
// Ctrl+E edits it. Letters typed open (or go on into) the search.
namespace EntryKeys {

enum class Action { None, Start, StartAlone, Edit };

Action actionFor(const QKeyEvent &event);

// Text that opens the search when typed: printable, not a blank, typed
// without Ctrl, Alt or Meta (those belong to shortcuts).
bool opensSearch(const QString &text, Qt::KeyboardModifiers modifiers);

} // namespace EntryKeys

#endif
