// Services that the real service starter could not start are told in the
// notice line under the tabs, once the starter has said so, and the entry's
// program starts all the same. On Linux the starter finds no service manager
// at the bus address it is given; on Windows it asks the service control
// manager (Wine's under the Windows stage) for names no service bears.

#include "handoff.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "launchtable.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "scopedenvironment.h"
#include "windowdriver.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {
const QString TabName = QStringLiteral("Tools");
// The starter gets long enough to come up and ask, short of the test timeout.
constexpr int AnswerTimeout = 60000;

#ifdef Q_OS_WIN
const QString Reason = QStringLiteral("Einen solchen Dienst gibt es nicht.");
#else
const QString Reason = QStringLiteral("Die Dienstverwaltung ist nicht erreichbar.");
#endif
} // namespace

class TestServiceNotice : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void failedServicesAreTold_data();
    void failedServicesAreTold();

private:
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ScopedEnvironment> m_env;
};

void TestServiceNotice::init()
{
    LauncherTestCase::init();
    // No service manager answers at this address: every service fails alike.
    m_env = std::make_unique<ScopedEnvironment>();
    m_env->set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_dir->filePath(QStringLiteral("no-bus"))));
}

void TestServiceNotice::cleanup()
{
    m_window.reset();
    m_env.reset();
    LauncherTestCase::cleanup();
}

void TestServiceNotice::failedServicesAreTold_data()
{
    QTest::addColumn<QString>("services");
    QTest::addColumn<QString>("told");

    QTest::newRow("one service")
        << "ZerNoSuchSvc" << QStringLiteral("Der Dienst „ZerNoSuchSvc“ konnte nicht gestartet werden: ") + Reason;
    QTest::newRow("two services, one reason")
        << "ZerNoSuchSvc?ZerNoneEither"
        << QStringLiteral("Die Dienste „ZerNoSuchSvc“, „ZerNoneEither“ konnten nicht gestartet werden: ") + Reason;
}

void TestServiceNotice::failedServicesAreTold()
{
    QFETCH(QString, services);
    QFETCH(QString, told);

    const QString starter = m_dir->filePath(LaunchTable::serviceStarterName());
    QVERIFY(QFile::copy(QStringLiteral(VIRIVUZ_PROGRAM), starter));
    const QString program = MarkerRuns::install(m_dir->filePath(QStringLiteral("app/prog")));
    QVERIFY(!program.isEmpty());
    m_dir->writeTab(TabName, {IniStore::joinEntry(QStringLiteral("Prog"), program, services, QString())});
    m_dir->writeMainIni({TabName});
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    const auto *notice = m_window->findChild<QLabel *>(QStringLiteral("noticeText"));
    QVERIFY(notice);

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);

    // The program does not wait for the services' answer.
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, AnswerTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(notice->text(), told, AnswerTimeout);
    QVERIFY(notice->isVisible());
    // The starter's answer was taken: nothing waits for another launcher.
    QVERIFY(!QFileInfo::exists(Handoff::resultPath(m_dir->path())));
    QVERIFY(!QFileInfo::exists(Handoff::handoffPath(m_dir->path())));
}

QTEST_MAIN(TestServiceNotice)
#include "tst_servicenotice.moc"
