#ifndef REMOVALNOTICE_H
#define REMOVALNOTICE_H

#include <QWidget>

class QLabel;
class QTimer;

// The line under the tabs after something was removed or taken over: what
// went ("„Editor“ wurde gelöscht.") or came, and a "Rückgängig" link that
// takes it back. Shown only
// then; it goes after ShownMs, or sooner when dismissed (at the next step).
class RemovalNotice : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ShownMs = 10000;

    explicit RemovalNotice(QWidget *parent = nullptr);

    void tell(const QString &text);
    // The same line for what there is nothing to take back of.
    void inform(const QString &text);
    void dismiss();

signals:
    void undoRequested();

private:
    QLabel *m_text;
    QLabel *m_link;
    QTimer *m_timer;
};

#endif
