/*
 * Shows one line of text with an optional link and hides it again after a while. tell(), inform()
 * and offer() each set m_taken and then go through showLine(), so the link's words and its action
 * change together. A timeout, a click and a call of dismiss() all end in the same place, which
 * stops the timer and empties the action.
 */
#include "removalnotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <utility>

RemovalNotice::RemovalNotice(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_link(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("removalNotice"));
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_link->setObjectName(QStringLiteral("undoLink"));
    m_timer->setObjectName(QStringLiteral("noticeTimer"));
    // The user's own words go in as plain text; only the link is rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_link->setTextFormat(Qt::RichText);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_text);
    layout->addWidget(m_link);
    layout->addStretch();

    m_timer->setSingleShot(true);
    m_timer->setInterval(ShownMs);
    connect(m_timer, &QTimer::timeout, this, &RemovalNotice::dismiss);
    connect(m_link, &QLabel::linkActivated, this, [this] {
        // Taken from the line first: what it runs may tell something new.
        const std::function<void()> taken = std::exchange(m_taken, {});
        dismiss();
        if (taken)
            taken();
    });
    // Hidden explicitly, or the line would appear along with its parent before there is anything
    // to tell.
    hide();
}

void RemovalNotice::showLine(const QString &text, const QString &link)
{
    m_link->setText(link);
    m_link->setVisible(!link.isEmpty());
    m_text->setText(text);
    show();
    // Starting a running timer begins its interval anew, so a line that replaces another gets the
    // full ShownMs.
    m_timer->start();
}

void RemovalNotice::tell(const QString &text)
{
    m_taken = [this] { emit undoRequested(); };
    showLine(text, QStringLiteral("<a href=\"undo\">Rückgängig</a>"));
}

void RemovalNotice::inform(const QString &text)
{
    m_taken = {};
    showLine(text, QString());
}

void RemovalNotice::offer(const QString &text, const QString &action, std::function<void()> taken)
{
    m_taken = std::move(taken);
    // Escaped because the link label is rich text: a "<" in the action would otherwise be read as
    // markup.
    showLine(text, QStringLiteral("<a href=\"offer\">%1</a>").arg(action.toHtmlEscaped()));
}

void RemovalNotice::dismiss()
{
    m_timer->stop();
    m_taken = {};
    hide();
}
