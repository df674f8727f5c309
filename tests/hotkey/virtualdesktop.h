#ifndef VIRTUALDESKTOP_H
#define VIRTUALDESKTOP_H

#include <QString>
#include <QStringList>
#include <QtTest>

#include <cstdio>

// The desktop the key tests take keys from. On X11 a virtual X server
// (Xvfb) on a free display, pressed with xdotool; on Windows the session's
// own, whose keys the tests cannot press (Wine passes them to a program only
// while one of its windows has the focus: hotkey-under-wine.sh does that).
// One implementation per platform (virtualdesktop_x11.cpp, _win.cpp).
class VirtualDesktop
{
public:
    VirtualDesktop() = default;
    VirtualDesktop(const VirtualDesktop &) = delete;
    VirtualDesktop &operator=(const VirtualDesktop &) = delete;
    ~VirtualDesktop();

    // Before the QGuiApplication is made: on X11 starts the server and names
    // it in DISPLAY, with QT_QPA_PLATFORM=xcb, for this process and all it
    // starts. False, with whyNot(), when it cannot.
    bool start();
    QString whyNot() const;

    // Runs xdotool with `arguments` ("key", "ctrl+alt+space") and waits for
    // its end, when the server has taken what it sent. False, with
    // keysWhyNot(), where keys cannot be pressed.
    bool xdotool(const QStringList &arguments);
    QString keysWhyNot() const;

    // Turns Num Lock and Caps Lock on or off; true once the server says they are.
    bool setLocks(bool numLock, bool capsLock);

private:
    // The X server's process id.
    qint64 m_server = 0;
    QString m_whyNot;
};

// The main() of a test on the desktop: starts it (or says why the test is
// skipped), then the application of type App, then the test of type Test,
// made with the desktop.
template<typename App, typename Test>
int runOnVirtualDesktop(int argc, char *argv[])
{
    VirtualDesktop desktop;
    if (!desktop.start()) {
        std::printf("SKIP: %s\n", qPrintable(desktop.whyNot()));
        return 0;
    }
    App app(argc, argv);
    Test test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#endif
