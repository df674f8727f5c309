#include "virtualdesktop.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QX11Info>

#include <xcb/xcb.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Xvfb puts Num Lock on Mod2, as most servers do.
const uint16_t NumLockMask = XCB_MOD_MASK_2;

// The display number Xvfb writes to `fd` once it listens; -1 when it ends first.
int readDisplayNumber(int fd)
{
    QByteArray number;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n')
            break;
        number.append(c);
    }
    bool ok = false;
    const int display = number.toInt(&ok);
    return ok ? display : -1;
}

} // namespace

VirtualDesktop::~VirtualDesktop()
{
    if (m_server > 0) {
        kill(pid_t(m_server), SIGTERM);
        waitpid(pid_t(m_server), nullptr, 0);
    }
}

bool VirtualDesktop::start()
{
    // No QCoreApplication exists yet, and with it no QProcess.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_whyNot = QStringLiteral("Xvfb is not installed (package xvfb)");
        return false;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        m_whyNot = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    const QByteArray program = QFile::encodeName(xvfb);
    const QByteArray fd = QByteArray::number(pipeEnds[1]);
    const pid_t server = fork();
    if (server == 0) {
        close(pipeEnds[0]);
        // Its notes on the displays it tried are no test's output.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        // -displayfd: the server takes the first free display and names it.
        execl(program.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "640x480x24",
              "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    m_server = server;
    close(pipeEnds[1]);
    const int display = server > 0 ? readDisplayNumber(pipeEnds[0]) : -1;
    close(pipeEnds[0]);
    if (display < 0) {
        m_whyNot = QStringLiteral("Xvfb did not start");
        return false;
    }
    qputenv("DISPLAY", ":" + QByteArray::number(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Taking keys on a Wayland desktop is refused on purpose; the tests run on X alone.
    qunsetenv("WAYLAND_DISPLAY");
    return true;
}

QString VirtualDesktop::whyNot() const
{
    return m_whyNot;
}

bool VirtualDesktop::xdotool(const QStringList &arguments)
{
    return !keysWhyNot().isEmpty() ? false
                                   : QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString VirtualDesktop::keysWhyNot() const
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed (package xdotool)");
    return QString();
}

bool VirtualDesktop::setLocks(bool numLock, bool capsLock)
{
    xcb_connection_t *connection = QX11Info::connection();
    if (!connection)
        return false;
    const auto lockState = [&] {
        xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
            connection, xcb_query_pointer(connection, QX11Info::appRootWindow()), nullptr);
        const uint16_t mask = reply ? reply->mask : 0;
        std::free(reply);
        return mask;
    };
    const uint16_t state = lockState();
    QStringList keys;
    if (bool(state & NumLockMask) != numLock)
        keys << QStringLiteral("Num_Lock");
    if (bool(state & XCB_MOD_MASK_LOCK) != capsLock)
        keys << QStringLiteral("Caps_Lock");
    if (!keys.isEmpty() && !xdotool(QStringList{QStringLiteral("key")} + keys))
        return false;
    const uint16_t now = lockState();
    return bool(now & NumLockMask) == numLock && bool(now & XCB_MOD_MASK_LOCK) == capsLock;
}
