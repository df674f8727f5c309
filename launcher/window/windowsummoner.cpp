#include "windowsummoner.h"

#include "globalhotkey.h"
#include "mainwindow.h"
#include "searchpanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>

WindowSummoner::WindowSummoner(MainWindow *window, SearchPanel *search)
    : QObject(window)
    , m_window(window)
    , m_search(search)
    , m_hotkey(new GlobalHotkey(this))
{
    setObjectName(QStringLiteral("windowSummoner"));
    connect(m_hotkey, &GlobalHotkey::activated, this, &WindowSummoner::toggle);
    window->installEventFilter(this);
}

void WindowSummoner::setKey(const QString &key)
{
    // Qt's offscreen platform has no screen to call the window to: the key
    // stays free for the programs that have one.
    const bool screenless = QGuiApplication::platformName() == QLatin1String("offscreen");
    m_hotkey->setShortcut(screenless ? QKeySequence() : QKeySequence::fromString(key, QKeySequence::PortableText));
}

bool WindowSummoner::isInFront() const
{
    return m_window->isVisible() && !m_window->isMinimized() && m_window->isActiveWindow();
}

void WindowSummoner::toggle()
{
    if (isInFront()) {
        m_window->hide();
        return;
    }
    m_window->bringToFront();
    // Ready for typing the name of what to start.
    m_search->open(QString());
    m_summoned = true;
}

void WindowSummoner::showOrHide()
{
    if (isInFront())
        m_window->hide();
    else
        m_window->bringToFront();
}

bool WindowSummoner::dismiss()
{
    if (!m_summoned || !isInFront())
        return false;
    m_window->hide();
    return true;
}

void WindowSummoner::searchStarted()
{
    if (m_summoned && m_hideAfterSearchStart && m_window->isVisible())
        m_window->hide();
}

bool WindowSummoner::eventFilter(QObject *watched, QEvent *event)
{
    // Shown again by other means, the window stays until it is closed.
    if (watched == m_window && event->type() == QEvent::Hide)
        m_summoned = false;
    return false;
}
