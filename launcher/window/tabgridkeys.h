#ifndef TABGRIDKEYS_H
#define TABGRIDKEYS_H

#include <QObject>
#include <QString>

// The keys of a tab's icon grid, watched on every tab view: Enter starts
// the selected icon (or, with none selected, the one the keyboard marks)
// with everything, Shift+Enter the program alone, Ctrl+E edits it, Delete
// removes the selected one; a letter typed opens the search with it.
// The arrow keys are the view's own.
class TabGridKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Text that opens the search when typed: printable, not a blank, typed
    // without Ctrl, Alt or Meta (those belong to shortcuts).
    static bool opensSearch(const QString &text, Qt::KeyboardModifiers modifiers);

signals:
    void startRequested();
    void startAloneRequested();
    void editRequested();
    void removeRequested();
    void typed(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
