#ifndef DRAGSENDER_H
#define DRAGSENDER_H

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class MainWindow;
class QMimeData;

// Drags and drops onto the launcher's window the way another program does.
namespace DragSender {

// What a file manager puts on the clipboard for dropped files: a URI list with
// percent-encoded paths, and the same URLs as plain text.
QMimeData *fileDrop(const QStringList &paths);
// A drop of plain text only.
QMimeData *textDrop(const QString &text);

// What the launcher answered at each step of a drag, as the platform passes
// it back to the drag source.
struct DragAnswer
{
    Qt::DropAction enter = Qt::IgnoreAction;
    Qt::DropAction move = Qt::IgnoreAction;
    Qt::DropAction drop = Qt::IgnoreAction;
    // Whether a message or dialog was shown before the drop returned, which
    // keeps the drag source waiting.
    bool modalDuringDrop = false;
};

// Drags over the window and drops, through the window's native handle as the
// platform delivers a drag from another program: Qt routes it to the widget
// that takes drops and copies that widget's answer back into the event. Then
// delivers what the launcher posted for after the drop, as its event loop
// would. Takes the mime data over and frees it once the drop has returned.
// `at` is where, in the window, the drag enters; it drops 5 pixels further
// right and down.
DragAnswer drop(MainWindow &window, QMimeData *mimeData, Qt::DropActions offered = Qt::CopyAction,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QPoint &at = QPoint(200, 200));

} // namespace DragSender

#endif
