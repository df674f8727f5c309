/*
 * Stands in for a desktop that is already there, so starting succeeds at once, while key presses
 * and lock changes report false and keysWhyNot() gives tests the reason to skip.
 */
#include "virtualdesktop.h"

VirtualDesktop::~VirtualDesktop() = default;

bool VirtualDesktop::start()
{
    // The session's desktop is there already; registering keys needs no screen.
    return true;
}

QString VirtualDesktop::whyNot() const
{
    // Stays empty, as start() cannot fail here.
    return m_whyNot;
}

bool VirtualDesktop::xdotool(const QStringList &)
{
    return false;
}

QString VirtualDesktop::keysWhyNot() const
{
    return QStringLiteral("Wine passes keys to a program only while one of its windows has the focus; "
                          "hotkey-under-wine.sh presses them there");
}

bool VirtualDesktop::setLocks(bool, bool)
{
    return false;
}
