/*
 * Plays a drag from another program by sending enter, move and drop events to the window's native
 * handle, one after the other, and noting the answer to each. fileDrop() and textDrop() build the
 * data, which drop() takes over and frees before it runs posted events.
 */
#include "dragsender.h"

#include "mainwindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace DragSender {

namespace {
// An ignored event can still carry a proposed action, so acceptance is checked first.
Qt::DropAction answered(const QDropEvent &event)
{
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// Notes whether a modal window was shown while it is installed.
class ModalWatch : public QObject
{
public:
    ModalWatch() { qApp->installEventFilter(this); }
    ~ModalWatch() override { qApp->removeEventFilter(this); }
    bool sawModal() const { return m_sawModal; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application-wide filter sees events of all objects, so the type is checked before the
        // cast.
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isModal())
            m_sawModal = true;
        // Only watches: false lets the event go on to its receiver.
        return false;
    }

private:
    bool m_sawModal = false;
};
} // namespace

QMimeData *fileDrop(const QStringList &paths)
{
    QByteArray uriList;
    QStringList texts;
    for (const QString &path : paths) {
        const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
        uriList += url + "\r\n";
        texts << QString::fromLatin1(url);
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), uriList);
    mime->setText(texts.join(QLatin1Char('\n')));
    return mime;
}

QMimeData *textDrop(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    return mime;
}

DragAnswer drop(MainWindow &window, QMimeData *mimeData, Qt::DropActions offered, Qt::KeyboardModifiers modifiers,
                const QPoint &at)
{
    std::unique_ptr<QMimeData> mime(mimeData);
    // Creates the native window if there is none yet; without it windowHandle() may be null.
    window.winId();
    QWindow *handle = window.windowHandle();
    DragAnswer answer;
    QDragEnterEvent enter(at, offered, mime.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(handle, &enter);
    answer.enter = answered(enter);
    QDragMoveEvent move(at + QPoint(5, 5), offered, mime.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(handle, &move);
    answer.move = answered(move);
    QDropEvent event(at + QPoint(5, 5), offered, mime.get(), Qt::LeftButton, modifiers);
    {
        // Lives only for this block, so dialogs opened later by posted events do not count.
        const ModalWatch watch;
        QApplication::sendEvent(handle, &event);
        answer.modalDuringDrop = watch.sawModal();
    }
    answer.drop = answered(event);
    // The source has its answer and goes on; the launcher's event loop then
    // runs what the drop left for later.
    mime.reset();
    QCoreApplication::sendPostedEvents();
    return answer;
}

} // namespace DragSender
