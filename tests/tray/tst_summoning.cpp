// The keyboard flow of a window called by the global key (or --toggle): it
// comes to the front with the search line ready, Esc on an empty line sends
// it away again, and a start from the search does too when the user wants it.
// The key itself is pressed on a virtual X server in tests/hotkey.

#include "inistore.h"
#include "launchersettings.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "searchpanel.h"
#include "windowdriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include <memory>

namespace {
constexpr int StartTimeout = 15000;
} // namespace

class TestSummoning : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void cleanup() override;

    void keyCallsTheWindowWithTheSearchReady();
    void escape_data();
    void escape();
    void startFromTheSearch_data();
    void startFromTheSearch();

private:
    // A window over one tab "Tools" with the marker program "Prog", made
    // with `settings` in main.ini; never shown yet.
    void openWindow(const LauncherSettings &settings = LauncherSettings());
    // Called by the key, or brought forward with the search opened by hand.
    bool callWindow(bool byKey);
    QLineEdit *searchLine() const;
    bool searching() const;

    std::unique_ptr<MainWindow> m_window;
    QString m_program;
};

void TestSummoning::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

void TestSummoning::openWindow(const LauncherSettings &settings)
{
    m_program = MarkerRuns::install(m_dir->filePath(QStringLiteral("app/prog")));
    m_dir->writeTab(QStringLiteral("Tools"),
                    {IniStore::joinEntry(QStringLiteral("Prog"), m_program, QString(), QString())});
    m_dir->writeMainIni({QStringLiteral("Tools")});
    QVERIFY(IniStore::writeLauncherSettings(IniStore::mainIniPath(), settings));
    m_window = std::make_unique<MainWindow>();
}

bool TestSummoning::callWindow(bool byKey)
{
    if (byKey) {
        m_window->toggle();
    } else {
        m_window->bringToFront();
        m_window->findChild<SearchPanel *>()->open(QString());
    }
    return QTest::qWaitForWindowActive(m_window.get());
}

QLineEdit *TestSummoning::searchLine() const
{
    return m_window->findChild<QLineEdit *>(QStringLiteral("searchLine"));
}

bool TestSummoning::searching() const
{
    return m_window->findChild<SearchPanel *>()->isOpen();
}

void TestSummoning::keyCallsTheWindowWithTheSearchReady()
{
    openWindow();
    m_window->toggle();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(searching());
    QTRY_COMPARE(QApplication::focusWidget(), searchLine());
    QVERIFY(searchLine()->text().isEmpty());

    // In front, the key sends it away.
    m_window->toggle();
    QVERIFY(!m_window->isVisible());

    // Minimised, the key brings it back instead.
    m_window->toggle();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->showMinimized();
    m_window->toggle();
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
}

void TestSummoning::escape_data()
{
    QTest::addColumn<bool>("summoned");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shownAfterFirst");  // after Esc in the search line
    QTest::addColumn<bool>("shownAfterSecond"); // after Esc once more, in the tab
    QTest::newRow("gerufen, leere Zeile") << true << QString() << false << false;
    QTest::newRow("gerufen, Text in der Zeile") << true << QStringLiteral("Pr") << true << false;
    QTest::newRow("geöffnet, leere Zeile") << false << QString() << true << true;
}

void TestSummoning::escape()
{
    QFETCH(bool, summoned);
    QFETCH(QString, typed);
    QFETCH(bool, shownAfterFirst);
    QFETCH(bool, shownAfterSecond);
    openWindow();
    QVERIFY(callWindow(summoned));
    QTest::keyClicks(searchLine(), typed);

    QTest::keyClick(searchLine(), Qt::Key_Escape);
    QVERIFY(!searching());
    QCOMPARE(m_window->isVisible(), shownAfterFirst);
    if (!shownAfterFirst)
        return;
    QWidget *page = WindowDriver::currentView(*m_window);
    QTRY_COMPARE(QApplication::focusWidget(), page);
    QTest::keyClick(page, Qt::Key_Escape);
    QCOMPARE(m_window->isVisible(), shownAfterSecond);
}

void TestSummoning::startFromTheSearch_data()
{
    QTest::addColumn<bool>("hideAfterStart");
    QTest::addColumn<bool>("summoned");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("shown");
    QTest::newRow("gerufen, Enter") << true << true << Qt::KeyboardModifiers() << false;
    QTest::newRow("gerufen, Umschalt+Enter") << true << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("gerufen, ohne Ausblenden") << false << true << Qt::KeyboardModifiers() << true;
    QTest::newRow("geöffnet") << true << false << Qt::KeyboardModifiers() << true;
}

void TestSummoning::startFromTheSearch()
{
    QFETCH(bool, hideAfterStart);
    QFETCH(bool, summoned);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, shown);
    LauncherSettings settings;
    settings.hideAfterSearchStart = hideAfterStart;
    openWindow(settings);
    QVERIFY(callWindow(summoned));
    QTest::keyClicks(searchLine(), QStringLiteral("Prog"));
    QTest::keyClick(searchLine(), Qt::Key_Return, modifiers);

    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(m_program).size(), 1, StartTimeout);
    QVERIFY(!searching());
    QCOMPARE(m_window->isVisible(), shown);
}

QTEST_MAIN(TestSummoning)
#include "tst_summoning.moc"
