// Which keys the global key refuses before asking the system for them, and
// what it says where no key can be taken at all. Runs on the offscreen
// platform, where Linux takes no keys and Windows registers them all the same.
#include "globalhotkey.h"
#include "hotkeymessages.h"
#include "qttranslation.h"
#include "scopedenvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

class TestHotkeyRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedKeys_data();
    void refusedKeys();
    void eachRefusedKeyIsToldOnce();
    void emptySequenceSwitchesOff();
    void noKeysWithoutADesktop_data();
    void noKeysWithoutADesktop();
};

void TestHotkeyRules::initTestCase()
{
    // The names in the messages are Qt's, in German where its catalogue is.
    QtTranslation::installGerman(this);
}

void TestHotkeyRules::refusedKeys_data()
{
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("message");

    const QString chooseAnother = QStringLiteral(" Bitte unter „Einstellungen …“ eine andere wählen.");
    const QString sequence =
        QStringLiteral("„%1“ ist eine Folge mehrerer Tasten; zum Aufrufen dient eine einzelne Taste, etwa mit "
                       "Strg und Alt.")
        + chooseAnother;
    const QString modifiersOnly =
        QStringLiteral("Die Tastenkombination %1 enthält keine Taste außer Strg, Alt, Umschalt und dergleichen.")
        + chooseAnother;
    const QString typing = QStringLiteral("Ohne Strg oder Alt fehlte %1 beim Schreiben in jedem Programm. Bitte "
                                          "unter „Einstellungen …“ eine Kombination mit Strg oder Alt wählen.");

    QTest::newRow("zwei Tasten nacheinander") << QKeySequence(QStringLiteral("Ctrl+A, Ctrl+B")) << sequence;
    QTest::newRow("vier Tasten") << QKeySequence(Qt::CTRL | Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D) << sequence;
    QTest::newRow("nur Strg und Alt") << QKeySequence(int(Qt::CTRL | Qt::ALT)) << modifiersOnly;
    QTest::newRow("Strg mit der Strg-Taste") << QKeySequence(Qt::CTRL | Qt::Key_Control) << modifiersOnly;
    QTest::newRow("Feststelltaste") << QKeySequence(Qt::CTRL | Qt::Key_CapsLock) << modifiersOnly;
    QTest::newRow("unbekannte Taste") << QKeySequence(Qt::CTRL | Qt::Key_unknown) << modifiersOnly;
    QTest::newRow("Buchstabe allein") << QKeySequence(Qt::Key_A) << typing;
    QTest::newRow("Umschalt+Buchstabe") << QKeySequence(Qt::SHIFT | Qt::Key_A) << typing;
    QTest::newRow("Leertaste allein") << QKeySequence(Qt::Key_Space) << typing;
    QTest::newRow("Umlaut allein") << QKeySequence(Qt::Key_Adiaeresis) << typing;
    QTest::newRow("Eingabe allein") << QKeySequence(Qt::Key_Return) << typing;
    QTest::newRow("Pfeil allein") << QKeySequence(Qt::Key_Left) << typing;
    QTest::newRow("Umschalt+Tab") << QKeySequence(Qt::SHIFT | Qt::Key_Tab) << typing;
}

void TestHotkeyRules::refusedKeys()
{
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, message);
    const QString expected = HotkeyMessages::about(message, shortcut);

    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(!hotkey.setShortcut(shortcut));
    QVERIFY(!hotkey.isActive());
    QCOMPARE(hotkey.shortcut(), shortcut);
    QCOMPARE(hotkey.errorText(), expected);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), expected);
}

void TestHotkeyRules::eachRefusedKeyIsToldOnce()
{
    const QKeySequence letter(Qt::Key_A);
    const QKeySequence space(Qt::Key_Space);
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);

    QVERIFY(!hotkey.setShortcut(letter));
    QVERIFY(!hotkey.setShortcut(letter));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!hotkey.setShortcut(space));
    QCOMPARE(failed.count(), 2);
    // Back to the first: still said, but not told again.
    QVERIFY(!hotkey.setShortcut(letter));
    QCOMPARE(failed.count(), 2);
    QCOMPARE(hotkey.errorText(), failed.at(0).at(0).toString());
}

void TestHotkeyRules::emptySequenceSwitchesOff()
{
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(!hotkey.setShortcut(QKeySequence(Qt::Key_A)));
    QVERIFY(hotkey.setShortcut(QKeySequence()));
    QVERIFY(!hotkey.isActive());
    QVERIFY(hotkey.shortcut().isEmpty());
    QVERIFY(hotkey.errorText().isEmpty());
    QCOMPARE(failed.count(), 1);
}

void TestHotkeyRules::noKeysWithoutADesktop_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QString>("message");

    QTest::newRow("offscreen") << QByteArray()
                               << QStringLiteral("Auf dieser Oberfläche („offscreen“) kann Zerivurad keine "
                                                 "Tastenkombination belegen.");
    QTest::newRow("in einer Wayland-Sitzung") << QByteArray("wayland-0") << HotkeyMessages::Wayland;
}

void TestHotkeyRules::noKeysWithoutADesktop()
{
#ifdef Q_OS_WIN
    QSKIP("Windows registers keys for any program, whatever Qt's platform");
#endif
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QString, message);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    ScopedEnvironment environment;
    environment.set("WAYLAND_DISPLAY", waylandDisplay);

    const QKeySequence shortcut(QStringLiteral("Ctrl+Alt+Space"));
    GlobalHotkey hotkey;
    QSignalSpy failed(&hotkey, &GlobalHotkey::failed);
    QVERIFY(!hotkey.isAvailable());
    QVERIFY(!hotkey.setShortcut(shortcut));
    QVERIFY(!hotkey.isActive());
    QCOMPARE(hotkey.shortcut(), shortcut);
    QCOMPARE(hotkey.errorText(), message);
    // Nothing the user chose can help: the settings show it, nobody is told.
    QCOMPARE(failed.count(), 0);
}

QTEST_MAIN(TestHotkeyRules)
#include "tst_hotkeyrules.moc"
