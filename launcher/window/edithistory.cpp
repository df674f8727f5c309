#include "edithistory.h"

#include "warning.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

namespace {
// The actions are the keys themselves, in the whole window: a second
// shortcut of the same keys would make both ambiguous wherever the menu's
// button has the focus, and neither would act.
void describe(QAction *action, const QString &verb, bool possible, const QString &step,
              const QList<QKeySequence> &keys)
{
    action->setText(possible ? verb + QStringLiteral(": ") + step : verb);
    action->setEnabled(possible);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
}
} // namespace

EditHistory::EditHistory(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_stack(new QUndoStack(this))
    , m_undoAction(new QAction(this))
    , m_redoAction(new QAction(this))
{
    m_stack->setUndoLimit(UndoLimit);
    connect(m_undoAction, &QAction::triggered, this, &EditHistory::undo);
    connect(m_redoAction, &QAction::triggered, this, &EditHistory::redo);
    settle();
}

bool EditHistory::push(QUndoCommand *command)
{
    m_stack->push(command);
    // A refused command is gone by now; the one on top then is another,
    // older one, which lived beside it, so the addresses cannot meet.
    const bool kept = m_stack->index() > 0 && m_stack->command(m_stack->index() - 1) == command;
    settle();
    return kept;
}

bool EditHistory::pushRemoval(QUndoCommand *command, const QString &notice)
{
    const bool kept = push(command);
    if (kept)
        announce(notice);
    return kept;
}

void EditHistory::announce(const QString &notice)
{
    emit announced(notice);
}

void EditHistory::undo()
{
    emit aboutToStep();
    m_stack->undo();
    settle();
}

void EditHistory::redo()
{
    emit aboutToStep();
    m_stack->redo();
    settle();
}

void EditHistory::setPendingStep(const QString &step)
{
    m_pendingStep = step;
    settle();
}

void EditHistory::tell(const QString &message)
{
    m_told << message;
}

void EditHistory::settle()
{
    const bool pending = !m_pendingStep.isEmpty();
    describe(m_undoAction, QStringLiteral("Rückgängig"), pending || m_stack->canUndo(),
             pending ? m_pendingStep : m_stack->undoText(),
             {QKeySequence(Qt::CTRL + Qt::Key_Z)});
    describe(m_redoAction, QStringLiteral("Wiederholen"), m_stack->canRedo(), m_stack->redoText(),
             {QKeySequence(Qt::CTRL + Qt::Key_Y), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)});
    emit stepped();
    // A box's own event loop must not tell the same messages again.
    if (m_telling)
        return;
    m_telling = true;
    while (!m_told.isEmpty())
        showWarning(m_window, m_told.takeFirst());
    m_telling = false;
}
