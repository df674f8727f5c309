#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers modal boxes and dialogs the way a user would. Tests queue answers
// before they trigger the code that runs exec(); a timer watches
// QApplication::activeModalWidget(), records what appeared and runs the next
// answer on it. A modal widget that no answer was queued for is recorded as
// unexpected and closed after a grace period, so a test fails instead of hanging.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString className;
        QString objectName;
        QString title;
        QString text;          // a message box's text, a dialog's label, else empty
        QStringList buttons;   // texts of its push buttons
        QMessageBox::StandardButtons standardButtons; // for message boxes
        bool unexpected = false;
    };

    using Answer = std::function<void(QWidget *)>;

    explicit ModalAnswerer(QObject *parent = nullptr);
    ~ModalAnswerer() override;

    // Generic: run `answer` on the next modal widget that appears.
    void then(Answer answer);
    // A message box: press the given standard button.
    void pressBox(QMessageBox::StandardButton button);
    // A QInputDialog: type the text, then confirm or cancel it.
    void enterText(const QString &text, bool confirm = true);
    // Any dialog: reject it (Escape / close button).
    void rejectDialog();

    const QList<Seen> &seen() const { return m_seen; }
    // Texts of every message box seen so far, in order.
    QStringList boxTexts() const;
    int pending() const { return m_answers.size(); }
    bool sawUnexpected() const;
    // Drops the answers that no modal widget has used; what was seen stays.
    void withdrawAnswers();
    // Runs `action` with one Ok queued for the box it leads to and returns
    // the texts of the boxes seen meanwhile. What the file layer met is told
    // once the operation has returned, so it waits (up to 10 s) until the
    // Ok is used; a box that never came shows in the texts returned.
    QStringList boxesOf(const std::function<void()> &action);

    static Seen describe(QWidget *widget);

private:
    void poll();

    QTimer m_timer;
    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QSet<QWidget *> m_inFlight;
    QPointer<QWidget> m_stray;
    int m_strayTicks = 0;
};

#endif
