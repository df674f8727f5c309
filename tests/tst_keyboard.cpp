// Every action of the window from the keyboard alone, with the keys people
// know from other programs: tabs closed, renamed and cycled, the menu of an
// icon, the buttons by their Alt letters, help and the end of the program,
// Tab never stopping where no key can act, and undo after a menu was opened
// and left with Esc.

#include "inistore.h"
#include "launchersettings.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "menuanswerer.h"
#include "windowdriver.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

class TestKeyboard : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;
    void tabKeys_data();
    void tabKeys();
    void iconMenuFromTheKeyboard_data();
    void iconMenuFromTheKeyboard();
    void buttonsByAltLetter_data();
    void buttonsByAltLetter();
    void helpAndEnd();
    void tabSkipsTheScrollArrows();
    void undoAfterAMenuLeftWithEsc_data();
    void undoAfterAMenuLeftWithEsc();

private:
    void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<MainWindow> m_window;
};

void TestKeyboard::init()
{
    LauncherTestCase::init();
    m_dir->writeMainIni({"Internet", "Tools", "Spiele"});
    m_dir->writeTab(QStringLiteral("Tools"), m_dir->existingEntries(3));
    m_window = std::make_unique<MainWindow>();
    tabs(*m_window)->setCurrentIndex(1);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    currentView(*m_window)->setFocus();
}

void TestKeyboard::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

void TestKeyboard::press(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    // A box that was answered may have taken the activation along.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(target ? target : m_window.get(), Qt::Key(key), modifiers);
}

void TestKeyboard::tabKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed"); // the name the prompt gets; none: no prompt
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("Ctrl+W closes the tab shown") << int(Qt::Key_W) << int(Qt::ControlModifier) << QString()
                                                << QStringList{"Internet", "Spiele"};
    QTest::newRow("Ctrl+F4 closes the tab shown") << int(Qt::Key_F4) << int(Qt::ControlModifier) << QString()
                                                  << QStringList{"Internet", "Spiele"};
    QTest::newRow("F2 renames the tab shown") << int(Qt::Key_F2) << int(Qt::NoModifier) << QStringLiteral("Werkzeug")
                                              << QStringList{"Internet", "Werkzeug", "Spiele"};
    QTest::newRow("Ctrl+T adds a tab") << int(Qt::Key_T) << int(Qt::ControlModifier) << QStringLiteral("Neu")
                                       << QStringList{"Internet", "Tools", "Spiele", "Neu"};
}

void TestKeyboard::tabKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(QStringList, tabs);
    if (!typed.isEmpty())
        m_answerer->enterText(typed);
    press(currentView(*m_window), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tabTitles(*m_window), tabs);
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), tabs);
    QCOMPARE(m_answerer->pending(), 0);
}

void TestKeyboard::iconMenuFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("the menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

// The menu of the icon chosen with the arrows opens, and "Löschen" in it
// removes that icon's entry.
void TestKeyboard::iconMenuFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QListView *view = currentView(*m_window);
    press(view, Qt::Key_Right);
    MenuAnswerer menus{QStringLiteral("Löschen")};
    press(view, key, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(menus.menusSeen, 1);
    QVERIFY(menus.texts.contains(QStringLiteral("Bearbeiten")));
    QCOMPARE(currentNames(*m_window), (QStringList{"P1", "P3"}));
}

void TestKeyboard::buttonsByAltLetter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog"); // the class of what it opens; none: nothing
    QTest::newRow("Alt+H: Hinzufügen") << int(Qt::Key_H) << "pushButton_4" << "EntryDialog";
    QTest::newRow("Alt+I: Info") << int(Qt::Key_I) << "pushButton_6" << "InfoDialog";
    QTest::newRow("Alt+M: the mode") << int(Qt::Key_M) << "pushButton_3" << QString();
    QTest::newRow("Alt+T: the order") << int(Qt::Key_T) << "pushButton_2" << QString();
}

void TestKeyboard::buttonsByAltLetter()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QPushButton *pushed = WindowDriver::button(*m_window, button.toLatin1().constData());
    const QString before = pushed->text();
    // Every button says its letter.
    QVERIFY2(before.contains(QLatin1Char('&')), qPrintable(before));
    if (!dialog.isEmpty())
        m_answerer->rejectDialog();
    press(nullptr, key, Qt::AltModifier);
    if (!dialog.isEmpty()) {
        QTRY_COMPARE(m_answerer->seen().size(), 1);
        QCOMPARE(m_answerer->seen().first().className, dialog);
    } else {
        // A button pressed by its letter is clicked a moment later, as it shows the press.
        QTRY_VERIFY(pushed->text() != before);
    }
}

void TestKeyboard::helpAndEnd()
{
    m_answerer->rejectDialog();
    press(nullptr, Qt::Key_F1);
    QTRY_COMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().first().className, QStringLiteral("InfoDialog"));

    // Ctrl+Q ends the program even where closing only hides the window.
    LauncherSettings settings = IniStore::launcherSettings(IniStore::mainIniPath());
    settings.closeToTray = true;
    IniStore::writeLauncherSettings(IniStore::mainIniPath(), settings);
    QSignalSpy ended(m_window.get(), &MainWindow::ended);
    press(nullptr, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(ended.count(), 1);
}

// Tab goes round the window's parts; never onto the arrows that scroll a
// long row of tabs, where no key acts.
void TestKeyboard::tabSkipsTheScrollArrows()
{
    m_dir->writeMainIni({"Internet", "Tools", "Spiele", "Brenner", "AudioVisuell", "Programmierung", "3D-Tools",
                         "Sicherheit", "Office", "Grafik", "Treiber", "Programme"});
    m_window = std::make_unique<MainWindow>();
    m_window->resize(400, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QList<QToolButton *> arrows =
        tabs(*m_window)->tabBar()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(!arrows.isEmpty());
    currentView(*m_window)->setFocus();
    for (int i = 0; i < 20; ++i) {
        press(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(!arrows.contains(qobject_cast<QToolButton *>(QApplication::focusWidget())),
                 qPrintable(QStringLiteral("step %1").arg(i)));
    }
}

void TestKeyboard::undoAfterAMenuLeftWithEsc_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("opened by its letter") << false;
    QTest::newRow("opened by a click") << true;
}

void TestKeyboard::undoAfterAMenuLeftWithEsc()
{
    QFETCH(bool, byMouse);
    QListView *view = currentView(*m_window);
    QVERIFY(selectIcon(*m_window, 0));
    press(view, Qt::Key_Delete);
    QCOMPARE(currentNames(*m_window), (QStringList{"P2", "P3"}));

    // "Standard" opened from the keyboard and left with Esc.
    QPushButton *standard = WindowDriver::button(*m_window, "pushButton_5");
    QTimer::singleShot(0, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    if (byMouse)
        QTest::mouseClick(standard, Qt::LeftButton);
    else
        press(nullptr, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(!standard->menu()->isVisible());

    press(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(currentNames(*m_window), (QStringList{"P1", "P2", "P3"}));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
