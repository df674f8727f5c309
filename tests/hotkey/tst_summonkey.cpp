// The real window called by the real key: on a virtual X server of the
// test's own, Ctrl+Alt+Space pressed with xdotool shows the window with the
// search line ready and hides it again, whatever the lock keys; a key another
// program holds is told once and nothing breaks; and "Zerivurad --toggle"
// does the same through the running launcher's channel.
#include "hotkeymessages.h"
#include "inistore.h"
#include "keyholder.h"
#include "launchersettings.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "qttranslation.h"
#include "virtualdesktop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {
const QKeySequence CallKey(QStringLiteral("Ctrl+Alt+Space"));
const QStringList CallKeyPress{QStringLiteral("key"), QStringLiteral("ctrl+alt+space")};
// Long enough for the launcher to start on a busy machine.
constexpr int StartTimeout = 30000;
} // namespace

class TestSummonKey : public LauncherTestCase
{
    Q_OBJECT
public:
    explicit TestSummonKey(VirtualDesktop &desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void initTestCase();
    void cleanup() override;

    void keyShowsAndHidesTheWindow_data();
    void keyShowsAndHidesTheWindow();
    void keyHeldByAnotherProgramIsTold();
    void toggleThroughTheRunningLauncher();

private:
    bool press(const QStringList &keys);
    // Whether the launcher's window is mapped on the server, as xdotool finds it.
    bool launcherWindowShown();
    // Runs an xdotool command on that window; false when there is none.
    bool launcherWindowDoes(const QStringList &command);

    VirtualDesktop &m_desktop;
};

void TestSummonKey::initTestCase()
{
    QtTranslation::installGerman(this);
    if (!m_desktop.keysWhyNot().isEmpty())
        QSKIP(qPrintable(m_desktop.keysWhyNot()));
}

void TestSummonKey::cleanup()
{
    QVERIFY(m_desktop.setLocks(false, false));
    LauncherTestCase::cleanup();
}

bool TestSummonKey::press(const QStringList &keys)
{
    return m_desktop.xdotool(keys);
}

bool TestSummonKey::launcherWindowShown()
{
    return launcherWindowDoes({});
}

bool TestSummonKey::launcherWindowDoes(const QStringList &command)
{
    QProcess xdotool;
    xdotool.setStandardOutputFile(QProcess::nullDevice());
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                         QStringLiteral("--name"), QStringLiteral("^MirvoZerivurad$")}
                                                 + command);
    return xdotool.waitForFinished() && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

void TestSummonKey::keyShowsAndHidesTheWindow_data()
{
    QTest::addColumn<bool>("numLock");
    QTest::addColumn<bool>("capsLock");
    QTest::newRow("ohne Feststelltasten") << false << false;
    QTest::newRow("mit Num Lock") << true << false;
    QTest::newRow("mit Feststelltaste") << false << true;
}

void TestSummonKey::keyShowsAndHidesTheWindow()
{
    QFETCH(bool, numLock);
    QFETCH(bool, capsLock);
    m_dir->writeMainIni({QStringLiteral("Tools")});
    MainWindow window;
    QVERIFY(m_desktop.setLocks(numLock, capsLock));

    QVERIFY(press(CallKeyPress));
    QTRY_VERIFY(window.isVisible() && window.isActiveWindow());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Ready for the name of what to start.
    QTRY_COMPARE(QApplication::focusWidget(), window.findChild<QLineEdit *>(QStringLiteral("searchLine")));

    QVERIFY(press(CallKeyPress));
    QTRY_VERIFY(!window.isVisible());

    // And back at once, as often as the key is pressed.
    QVERIFY(press(CallKeyPress));
    QTRY_VERIFY(window.isVisible() && window.isActiveWindow());
}

void TestSummonKey::keyHeldByAnotherProgramIsTold()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    KeyHolder other(QStringLiteral("plain"));
    QCOMPARE(other.answer(), QStringLiteral("held"));
    const QString told = HotkeyMessages::about(HotkeyMessages::Busy, CallKey);
    const auto noticeOf = [](const MainWindow &window) {
        const auto *line = window.findChild<QWidget *>(QStringLiteral("removalNotice"));
        const auto *text = window.findChild<QLabel *>(QStringLiteral("noticeText"));
        return line && line->isVisible() && text ? text->text() : QString();
    };
    {
        MainWindow window;
        window.show();
        // In the line under the tabs, not in a box.
        QTRY_COMPARE(noticeOf(window), told);
        QVERIFY(!window.findChild<QWidget *>(QStringLiteral("undoLink"))->isVisible());

        // The other program keeps its key; the window goes on as it was.
        QVERIFY(press(CallKeyPress));
        QTest::qWait(300);
        QVERIFY(window.isVisible());
    }
    // Once per folder and key: the next start in this folder says nothing.
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QTest::qWait(300);
    QCOMPARE(noticeOf(again), QString());
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestSummonKey::toggleThroughTheRunningLauncher()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    // Called by the desktop's own shortcut, the launcher takes no key itself.
    LauncherSettings settings;
    settings.globalKey.clear();
    settings.trayIcon = false;
    QVERIFY(IniStore::writeLauncherSettings(IniStore::mainIniPath(), settings));
    const auto toggle = [this] {
        QProcess second;
        second.setWorkingDirectory(m_dir->path());
        second.start(QStringLiteral(ZERIVURAD_PROGRAM), {QStringLiteral("--toggle")});
        return second.waitForFinished(StartTimeout) && second.exitCode() == 0;
    };

    // Without a running launcher, --toggle starts one, shown.
    QProcess launcher;
    launcher.setWorkingDirectory(m_dir->path());
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral(ZERIVURAD_PROGRAM), {QStringLiteral("--toggle")});
    QVERIFY(launcher.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(launcherWindowShown(), StartTimeout);
    // The keys go to it, as after a click on it.
    QVERIFY(launcherWindowDoes({QStringLiteral("windowfocus"), QStringLiteral("--sync")}));

    QVERIFY(toggle());
    QTRY_VERIFY_WITH_TIMEOUT(!launcherWindowShown(), StartTimeout);
    QVERIFY(toggle());
    QTRY_VERIFY_WITH_TIMEOUT(launcherWindowShown(), StartTimeout);
    QCOMPARE(launcher.state(), QProcess::Running);
    launcher.terminate();
    if (!launcher.waitForFinished(StartTimeout))
        launcher.kill();
}

int main(int argc, char *argv[])
{
    return runOnVirtualDesktop<QApplication, TestSummonKey>(argc, argv);
}

#include "tst_summonkey.moc"
