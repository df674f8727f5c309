#include "removalnotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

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
    m_link->setText(QStringLiteral("<a href=\"undo\">Rückgängig</a>"));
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
        dismiss();
        emit undoRequested();
    });
    hide();
}

void RemovalNotice::tell(const QString &text)
{
    m_link->show();
    m_text->setText(text);
    show();
    m_timer->start();
}

void RemovalNotice::inform(const QString &text)
{
    tell(text);
    m_link->hide();
}

void RemovalNotice::dismiss()
{
    m_timer->stop();
    hide();
}
