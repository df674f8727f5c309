#ifndef EDITHISTORY_H
#define EDITHISTORY_H

#include <QObject>
#include <QStringList>

class QAction;
class QUndoCommand;
class QUndoStack;
class QWidget;

// The changes the user made in this window, to undo and redo them: the
// last UndoLimit steps of this run, one command per action (Qt's undo
// framework). The window offers them as Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z and
// in the "Standard" menu ("Rückgängig: <step>", "Wiederholen: <step>").
//
// Adding a kind of change: derive its command from FileCommand
// (window/filecommand.h) and hand it to push() instead of changing the files
// yourself; push() makes the change at once by calling the command's
// redo(), and keeps it as a step unless it was refused. A command that
// changes nothing of the files is kept as Qt's stack keeps it. What a
// refused step says is told after the step, never from inside the stack.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int UndoLimit = 100;

    // `window` parents the messages.
    explicit EditHistory(QWidget *window);

    // Makes the change and keeps it as a step, taking the command; returns
    // whether it was kept (false: refused, or nothing to do).
    bool push(QUndoCommand *command);
    // The same for a change that removes something: the notice line under
    // the tabs then says `notice`, with a link that undoes it.
    bool pushRemoval(QUndoCommand *command, const QString &notice);
    // The notice line says `notice` of the step just kept, with the link
    // that undoes it: for a step whose notice is known once it is made.
    void announce(const QString &notice);
    void undo();
    void redo();

    // "Rückgängig: <step>" and "Wiederholen: <step>", enabled while there
    // is one; they belong to the history.
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }
    const QUndoStack *stack() const { return m_stack; }

    // For commands: `message` is told once the step at hand has ended.
    void tell(const QString &message);
    // A change the user is still making (tabs being dragged), which an undo
    // makes a step first (aboutToStep): "Rückgängig" names it and is enabled
    // until it is cleared with an empty name.
    void setPendingStep(const QString &step);

signals:
    // Before an undo or a redo: a part holding a change the user has not
    // finished (tabs being dragged) makes it a step now.
    void aboutToStep();
    // A step was tried: done, undone, redone or refused.
    void stepped();
    // A removal or another step the notice line tells was done; `notice`
    // says what it did.
    void announced(const QString &notice);

private:
    // After every step: the actions show the stack as it is, and what the
    // step had to say is told.
    void settle();

    QWidget *m_window;
    QUndoStack *m_stack;
    QAction *m_undoAction;
    QAction *m_redoAction;
    QStringList m_told;
    QString m_pendingStep;
    bool m_telling = false;
};

#endif
