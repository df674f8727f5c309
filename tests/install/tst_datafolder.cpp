// The data folder the menu entry starts the launcher in: where it lies by
// the XDG rules, that it is made on first use, and that the launcher really
// keeps its files there when started with the option, and in the folder it
// is started in otherwise.

#include "datafolder.h"
#include "scopedenvironment.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {
// Long enough for the launcher to start and write main.ini.
constexpr int StartTimeout = 20000;
} // namespace

class TestDataFolder : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void followsXdgRules_data();
    void followsXdgRules();
    void enterMakesAndEntersIt();
    void enterRefusesWhatIsNoFolder();
    void launcherWorksWhereItIsTold_data();
    void launcherWorksWhereItIsTold();

private:
    std::unique_ptr<ScopedEnvironment> m_env;
};

void TestDataFolder::init()
{
    WorkDirTestCase::init();
    m_env = std::make_unique<ScopedEnvironment>();
    m_env->set("HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
}

void TestDataFolder::cleanup()
{
    m_env.reset();
    WorkDirTestCase::cleanup();
}

void TestDataFolder::followsXdgRules_data()
{
    QTest::addColumn<QByteArray>("dataHome"); // XDG_DATA_HOME, "@" the working directory; null: unset
    QTest::addColumn<QString>("folder");      // relative to the working directory

    QTest::newRow("unset") << QByteArray() << "home/.local/share/zerivurad";
    QTest::newRow("empty") << QByteArray("") << "home/.local/share/zerivurad";
    QTest::newRow("set") << QByteArray("@/data") << "data/zerivurad";
    QTest::newRow("trailing slash") << QByteArray("@/data/") << "data/zerivurad";
    QTest::newRow("relative is not valid") << QByteArray("data") << "home/.local/share/zerivurad";
}

void TestDataFolder::followsXdgRules()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, folder);

    if (dataHome.isNull()) {
        m_env->set("XDG_DATA_HOME", QByteArray());
        qunsetenv("XDG_DATA_HOME");
    } else {
        m_env->set("XDG_DATA_HOME", dataHome.replace('@', QFile::encodeName(m_dir->path())));
    }
    QCOMPARE(DataFolder::path(), m_dir->filePath(folder));
}

void TestDataFolder::enterMakesAndEntersIt()
{
    // The fixture's paths follow the working directory, which enter() moves.
    const QString work = m_dir->path();
    m_env->set("XDG_DATA_HOME", QFile::encodeName(work + QStringLiteral("/new/data")));
    const QString folder = work + QStringLiteral("/new/data/zerivurad");

    QCOMPARE(DataFolder::enter(), QString());
    QCOMPARE(QDir::currentPath(), folder);

    // On later starts the folder and its files are simply used.
    QVERIFY(QDir::setCurrent(work));
    m_dir->touch(QStringLiteral("new/data/zerivurad/main.ini"), "[TabControl]\n");
    QCOMPARE(DataFolder::enter(), QString());
    QCOMPARE(QDir::currentPath(), folder);
    QCOMPARE(WorkDirFixture::readFile(folder + QStringLiteral("/main.ini")), QByteArray("[TabControl]\n"));
    QVERIFY(QDir::setCurrent(work));
}

void TestDataFolder::enterRefusesWhatIsNoFolder()
{
    const QString before = QDir::currentPath();
    m_dir->touch(QStringLiteral("data/zerivurad"), "a file");
    m_env->set("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));

    QCOMPARE(DataFolder::enter(),
             QStringLiteral("Der Datenordner \u201E%1\u201C kann nicht angelegt werden.")
                 .arg(m_dir->filePath(QStringLiteral("data/zerivurad"))));
    QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(WorkDirFixture::readFile(m_dir->filePath(QStringLiteral("data/zerivurad"))), QByteArray("a file"));
}

void TestDataFolder::launcherWorksWhereItIsTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("home"); // where main.ini must appear, relative

    QTest::newRow("from the menu") << QStringList{DataFolder::Option} << "data/zerivurad";
    QTest::newRow("from a terminal") << QStringList() << "started here";
}

void TestDataFolder::launcherWorksWhereItIsTold()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, home);

    const QString startedIn = m_dir->filePath(QStringLiteral("started here"));
    QVERIFY(QDir().mkpath(startedIn));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(startedIn);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral(ZERIVURAD_PROGRAM), arguments);
    QVERIFY(launcher.waitForStarted());

    const QString mainIni = m_dir->filePath(home + QStringLiteral("/main.ini"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mainIni), StartTimeout);
    // The first start writes the default tabs, each with its file there.
    QTRY_VERIFY(WorkDirFixture::readFile(mainIni).contains("TabControl"));
    launcher.kill();
    launcher.waitForFinished();

    const QString other = home == QLatin1String("started here") ? QStringLiteral("data/zerivurad/main.ini")
                                                                 : QStringLiteral("started here/main.ini");
    QVERIFY(!QFileInfo::exists(m_dir->filePath(other)));
}

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
