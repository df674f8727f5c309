/*
 * Answers modal widgets from a timer that keeps firing inside their nested event loops. Tests
 * queue closures in m_answers; poll() takes them first in, first out, one whenever it finds a
 * modal widget not already being answered, after adding a description of the widget to m_seen. The
 * query methods read that record. With the queue empty, a widget that stays up is closed and
 * marked unexpected. Answers must be queued before the call that blocks in exec(), since the test
 * gets control back only once the dialog is closed.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
constexpr int PollMs = 15;
// 5000 / 15 gives 333 ticks; the count must exceed that, so a stray box stays about five seconds.
constexpr int StrayTicks = 5000 / PollMs;
} // namespace

ModalAnswerer::ModalAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::then(Answer answer)
{
    m_answers.append(std::move(answer));
}

void ModalAnswerer::pressBox(QMessageBox::StandardButton button)
{
    then([button](QWidget *widget) {
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            if (QAbstractButton *b = box->button(button)) {
                b->click();
                return;
            }
        }
        // A dialog that is no message box, or lacks the button, is rejected, since leaving it open
        // would block the test in exec().
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    });
}

void ModalAnswerer::enterText(const QString &text, bool confirm)
{
    then([text, confirm](QWidget *widget) {
        auto *input = qobject_cast<QInputDialog *>(widget);
        if (!input) {
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->reject();
            return;
        }
        input->setTextValue(text);
        if (confirm)
            input->accept();
        else
            input->reject();
    });
}

void ModalAnswerer::rejectDialog()
{
    then([](QWidget *widget) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
        else
            widget->close();
    });
}

QStringList ModalAnswerer::boxTexts() const
{
    QStringList texts;
    for (const Seen &s : m_seen)
        if (s.className == QLatin1String("QMessageBox"))
            texts << s.text;
    return texts;
}

bool ModalAnswerer::sawUnexpected() const
{
    for (const Seen &s : m_seen)
        if (s.unexpected)
            return true;
    return false;
}

void ModalAnswerer::withdrawAnswers()
{
    m_answers.clear();
}

QStringList ModalAnswerer::boxesOf(const std::function<void()> &action)
{
    // boxTexts() covers everything seen so far, so the count from before marks where this action's
    // boxes begin: with 2 seen earlier, mid(2) returns the third onward.
    const int before = boxTexts().size();
    pressBox(QMessageBox::Ok);
    action();
    if (!QTest::qWaitFor([this] { return pending() == 0; }, 10000))
        qWarning("a queued answer was not used");
    return boxTexts().mid(before);
}

ModalAnswerer::Seen ModalAnswerer::describe(QWidget *widget)
{
    Seen s;
    s.className = QString::fromLatin1(widget->metaObject()->className());
    s.objectName = widget->objectName();
    s.title = widget->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        s.text = box->text();
        s.standardButtons = box->standardButtons();
    } else if (auto *input = qobject_cast<QInputDialog *>(widget)) {
        s.text = input->labelText();
    }
    const auto buttons = widget->findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        s.buttons << b->text();
    return s;
}

void ModalAnswerer::poll()
{
    QWidget *widget = QApplication::activeModalWidget();
    // The widget being answered is left alone until its answer returns; a nested modal widget is a
    // different pointer and gets the next answer.
    if (!widget || !widget->isVisible() || m_inFlight.contains(widget))
        return;
    if (m_answers.isEmpty()) {
        if (widget != m_stray) {
            m_stray = widget;
            m_strayTicks = 0;
        } else if (++m_strayTicks > StrayTicks) {
            Seen s = describe(widget);
            s.unexpected = true;
            m_seen.append(s);
            qWarning("ModalAnswerer: closing unexpected modal %s \"%s\"", qPrintable(s.className),
                     qPrintable(s.text.isEmpty() ? s.title : s.text));
            m_stray = nullptr;
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->reject();
            else
                widget->close();
        }
        return;
    }
    m_stray = nullptr;
    m_seen.append(describe(widget));
    // Taken off the queue before it runs, so pending() can be 0 while the answer is still to come.
    Answer answer = m_answers.takeFirst();
    m_inFlight.insert(widget);
    QPointer<QWidget> guard(widget);
    // Answer from a fresh event: the answer may open a nested modal loop, and a
    // timer does not fire again while its own slot is still running.
    QTimer::singleShot(0, this, [this, answer, guard, widget]() {
        if (guard)
            answer(guard);
        // The raw pointer serves only as a key here, so it can be removed even after the answer
        // destroyed the widget.
        m_inFlight.remove(widget);
    });
}
