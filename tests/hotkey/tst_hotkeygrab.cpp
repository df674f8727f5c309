// The global key taken from a real desktop: on Linux a virtual X server of
// the test's own, pressed with xdotool; on Windows (under Wine) the session's,
// where the keys themselves are pressed by hotkey-under-wine.sh. "Another
// program" is keyholder, which holds Ctrl+Alt+Space as X or Windows lets it.
#include "globalhotkey.h"
#include "hotkeymessages.h"
#include "keyholder.h"
#include "qttranslation.h"
#include "scopedenvironment.h"
#include "virtualdesktop.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const QKeySequence CallKey(QStringLiteral("Ctrl+Alt+Space"));
// Pressed after the keys of a case: once its call has come, every call the
// keys before it caused has come too, since the server sends in order.
const QKeySequence LastKey(QStringLiteral("Ctrl+Alt+Z"));
const QString LastKeyPress = QStringLiteral("ctrl+alt+z");

const QString Held = QStringLiteral("held");

} // namespace

class TestHotkeyGrab : public QObject
{
    Q_OBJECT
public:
    explicit TestHotkeyGrab(VirtualDesktop &desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void initTestCase();
    void cleanup();

    void takenKeyIsHeld();
    void keyHeldElsewhereIsToldOnce_data();
    void keyHeldElsewhereIsToldOnce();
    void keysTheKeyboardLacks_data();
    void keysTheKeyboardLacks();
    void changingTheKeyLetsGoOfTheOld();
    void emptySequenceLetsGo();
    void endingLetsGo();

    void pressedKeyCalls_data();
    void pressedKeyCalls();
    void noKeysUnderXWayland();

private:
    // How often `hotkey` called while xdotool ran `arguments`; -1 when the
    // keys could not be pressed.
    int callsWhilePressing(GlobalHotkey &hotkey, const QStringList &arguments);

    VirtualDesktop &m_desktop;
};

void TestHotkeyGrab::initTestCase()
{
    if (QtTranslation::installGerman(this))
        QCOMPARE(CallKey.toString(QKeySequence::NativeText), QStringLiteral("Strg+Alt+Leertaste"));
}

void TestHotkeyGrab::cleanup()
{
    if (m_desktop.keysWhyNot().isEmpty())
        QVERIFY(m_desktop.setLocks(false, false));
}

void TestHotkeyGrab::takenKeyIsHeld()
{
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(hotkey.isAvailable());
    QVERIFY(hotkey.setShortcut(CallKey));
    QVERIFY(hotkey.isActive());
    QVERIFY(hotkey.errorText().isEmpty());
    QCOMPARE(failed.count(), 0);
    // Held in every lock state: another program gets none of them.
    QVERIFY(KeyHolder(QStringLiteral("all")).answer().startsWith(QLatin1String("refused")));
    // Setting it again keeps it.
    QVERIFY(hotkey.setShortcut(CallKey));
    QVERIFY(hotkey.isActive());
}

void TestHotkeyGrab::keyHeldElsewhereIsToldOnce_data()
{
    // The other program holds the key without locks, or only with one: X
    // matches each state on its own, and taking some states alone would
    // leave a key that works only sometimes.
    QTest::addColumn<QString>("mode");
    QTest::newRow("ohne Feststelltasten") << QStringLiteral("plain");
    QTest::newRow("nur mit Num Lock") << QStringLiteral("numlock");
    QTest::newRow("nur mit Feststelltaste") << QStringLiteral("capslock");
}

void TestHotkeyGrab::keyHeldElsewhereIsToldOnce()
{
    QFETCH(QString, mode);
    const QString message = HotkeyMessages::about(HotkeyMessages::Busy, CallKey);
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    {
        KeyHolder other(mode);
        QCOMPARE(other.answer(), Held);
        QVERIFY(!hotkey.setShortcut(CallKey));
        QVERIFY(!hotkey.isActive());
        QCOMPARE(hotkey.errorText(), message);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), message);
        QVERIFY(!hotkey.setShortcut(CallKey));
        QCOMPARE(failed.count(), 1);
        // Nothing of it is kept: with the other program gone, a third takes
        // the key in every state.
    }
    QCOMPARE(KeyHolder(QStringLiteral("all")).answer(), Held);
    // Free again, it is taken, and nobody is told anything.
    QVERIFY(hotkey.setShortcut(CallKey));
    QVERIFY(hotkey.isActive());
    QVERIFY(hotkey.errorText().isEmpty());
    QCOMPARE(failed.count(), 1);
}

void TestHotkeyGrab::keysTheKeyboardLacks_data()
{
    QTest::addColumn<QKeySequence>("shortcut");
    // X knows F30, Windows stops at F24; neither keyboard has it.
    QTest::newRow("F30") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F30);
    QTest::newRow("ohne Gegenstück im System") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Launch9);
    QTest::newRow("Buchstabe einer anderen Tastatur") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Yacute);
}

void TestHotkeyGrab::keysTheKeyboardLacks()
{
    QFETCH(QKeySequence, shortcut);
    const QString message = HotkeyMessages::about(HotkeyMessages::NoSuchKey, shortcut);
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(!hotkey.setShortcut(shortcut));
    QVERIFY(!hotkey.setShortcut(shortcut));
    QVERIFY(!hotkey.isActive());
    QCOMPARE(hotkey.errorText(), message);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), message);
}

void TestHotkeyGrab::changingTheKeyLetsGoOfTheOld()
{
    GlobalHotkey hotkey;
    QVERIFY(hotkey.setShortcut(CallKey));
    QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K"))));
    QVERIFY(hotkey.isActive());
    QCOMPARE(KeyHolder(QStringLiteral("all")).answer(), Held);
    if (!m_desktop.keysWhyNot().isEmpty())
        QSKIP(qPrintable(m_desktop.keysWhyNot()));
    QCOMPARE(callsWhilePressing(hotkey, {QStringLiteral("key"), QStringLiteral("ctrl+alt+space"),
                                         QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}),
             1);
}

void TestHotkeyGrab::emptySequenceLetsGo()
{
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(hotkey.setShortcut(CallKey));
    QVERIFY(hotkey.setShortcut(QKeySequence()));
    QVERIFY(!hotkey.isActive());
    QVERIFY(hotkey.errorText().isEmpty());
    QCOMPARE(KeyHolder(QStringLiteral("all")).answer(), Held);
    QCOMPARE(failed.count(), 0);
}

void TestHotkeyGrab::endingLetsGo()
{
    auto hotkey = std::make_unique<GlobalHotkey>();
    QVERIFY(hotkey->setShortcut(CallKey));
    hotkey.reset();
    QCOMPARE(KeyHolder(QStringLiteral("all")).answer(), Held);
}

void TestHotkeyGrab::pressedKeyCalls_data()
{
    if (!m_desktop.keysWhyNot().isEmpty())
        QSKIP(qPrintable(m_desktop.keysWhyNot()));
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("numLock");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<int>("calls");

    QTest::newRow("Strg+Alt+Leertaste") << CallKey << "key ctrl+alt+space" << false << false << 1;
    QTest::newRow("mit Num Lock") << CallKey << "key ctrl+alt+space" << true << false << 1;
    QTest::newRow("mit Feststelltaste") << CallKey << "key ctrl+alt+space" << false << true << 1;
    QTest::newRow("mit beiden") << CallKey << "key ctrl+alt+space" << true << true << 1;
    QTest::newRow("zweimal") << CallKey << "key ctrl+alt+space key ctrl+alt+space" << false << false << 2;
    // Held for a second, the key repeats (on this server as releases and
    // presses of the same moment): still one call.
    QTest::newRow("festgehalten")
        << CallKey << "keydown ctrl+alt+space sleep 1 keyup space keyup alt keyup ctrl"
        << false << false << 1;
    QTest::newRow("ohne Strg") << CallKey << "key alt+space" << false << false << 0;
    QTest::newRow("mit Umschalt dazu") << CallKey << "key ctrl+shift+alt+space" << false << false << 0;
    QTest::newRow("Strg+Umschalt+A") << QKeySequence(QStringLiteral("Ctrl+Shift+A")) << "key ctrl+shift+a" << false
                                     << false << 1;
    QTest::newRow("Meta+F12") << QKeySequence(QStringLiteral("Meta+F12")) << "key super+F12" << false << false << 1;
    QTest::newRow("Alt+1") << QKeySequence(QStringLiteral("Alt+1")) << "key alt+1" << false << false << 1;
    QTest::newRow("F9 allein") << QKeySequence(Qt::Key_F9) << "key F9" << false << false << 1;
    QTest::newRow("Strg+F12") << QKeySequence(Qt::CTRL | Qt::Key_F12) << "key ctrl+F12" << false << false << 1;
    QTest::newRow("Strg+Links") << QKeySequence(QStringLiteral("Ctrl+Left")) << "key ctrl+Left" << false << false
                                << 1;
    QTest::newRow("Strg+Alt+Bild auf") << QKeySequence(QStringLiteral("Ctrl+Alt+PgUp")) << "key ctrl+alt+Prior"
                                       << false << false << 1;
    QTest::newRow("Strg+Alt+Entf") << QKeySequence(QStringLiteral("Ctrl+Alt+Del")) << "key ctrl+alt+Delete"
                                   << false << false << 1;
    QTest::newRow("Strg+Alt+Pos1") << QKeySequence(QStringLiteral("Ctrl+Alt+Home")) << "key ctrl+alt+Home" << false
                                   << false << 1;
    QTest::newRow("Strg+Alt+Eingabe") << QKeySequence(QStringLiteral("Ctrl+Alt+Return")) << "key ctrl+alt+Return"
                                      << false << false << 1;
    QTest::newRow("Strg+Alt+Punkt") << QKeySequence(QStringLiteral("Ctrl+Alt+.")) << "key ctrl+alt+period" << false
                                    << false << 1;
    QTest::newRow("Strg+Umschalt+!") << QKeySequence(QStringLiteral("Ctrl+Shift+!")) << "key ctrl+shift+1" << false
                                     << false << 1;
    QTest::newRow("Lauter") << QKeySequence(Qt::Key_VolumeUp) << "key XF86AudioRaiseVolume" << false << false << 1;
}

void TestHotkeyGrab::pressedKeyCalls()
{
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, keys);
    QFETCH(bool, numLock);
    QFETCH(bool, capsLock);
    QFETCH(int, calls);

    GlobalHotkey hotkey;
    QVERIFY2(hotkey.setShortcut(shortcut), qPrintable(hotkey.errorText()));
    QVERIFY(m_desktop.setLocks(numLock, capsLock));
    QCOMPARE(callsWhilePressing(hotkey, keys.split(QLatin1Char(' '))), calls);
}

void TestHotkeyGrab::noKeysUnderXWayland()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("XWayland is X11's");
    // An X program on a Wayland desktop sees keys only while one of the
    // desktop's X windows has the focus: that is no key to call it with.
    ScopedEnvironment environment;
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(!hotkey.isAvailable());
    QVERIFY(!hotkey.setShortcut(CallKey));
    QCOMPARE(hotkey.errorText(), HotkeyMessages::Wayland);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(KeyHolder(QStringLiteral("all")).answer(), Held);
}

int TestHotkeyGrab::callsWhilePressing(GlobalHotkey &hotkey, const QStringList &arguments)
{
    GlobalHotkey last;
    if (!last.setShortcut(LastKey))
        return -1;
    QSignalSpy calls(&hotkey, &GlobalHotkey::activated);
    QSignalSpy lastCalls(&last, &GlobalHotkey::activated);
    if (!m_desktop.xdotool(arguments + QStringList{QStringLiteral("key"), LastKeyPress}))
        return -1;
    if (!lastCalls.wait(10000) && lastCalls.isEmpty())
        return -1;
    return calls.count();
}

int main(int argc, char *argv[])
{
    return runOnVirtualDesktop<QGuiApplication, TestHotkeyGrab>(argc, argv);
}

#include "tst_hotkeygrab.moc"
