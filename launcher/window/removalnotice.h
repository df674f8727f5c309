#ifndef REMOVALNOTICE_H
#define REMOVALNOTICE_H

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// The line under the tabs after something was removed or taken over: what
// went ("„Editor“ wurde gelöscht.") or came, and a "Rückgängig" link that
// takes it back. The same line tells what there is nothing to take back of,
// or offers something else ("Übernehmen"). Shown only then; it goes after
// ShownMs, or sooner when dismissed (at the next step).
class RemovalNotice : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ShownMs = 10000;

    explicit RemovalNotice(QWidget *parent = nullptr);

    void tell(const QString &text);
    // The same line for what there is nothing to take back of.
    void inform(const QString &text);
    // The same line with another offer: the link says `action`, and
    // clicking it runs `taken`.
    void offer(const QString &text, const QString &action, std::function<void()> taken);
    void dismiss();

signals:
    void undoRequested();

private:
    void showLine(const QString &text, const QString &link);

    QLabel *m_text;
    QLabel *m_link;
    QTimer *m_timer;
    // What the link does now.
    std::function<void()> m_taken;
};

#endif
