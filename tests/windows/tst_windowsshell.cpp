// What the launcher asks of the Windows shell, run under Wine: entries it
// opens through the shell start in the right folder, a service starter the
// shell refuses leaves no hand-off behind, and program icons hold the
// shell's pictures from the moment they are made off the GUI thread.
// Started programs are copies of startmarker, which writes its working
// directory to "<its path>.marker".

#include "inistore.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "entryiconprovider.h"
#include "launchtable.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>

Q_DECLARE_METATYPE(LaunchTable::Role)
Q_DECLARE_METATYPE(LaunchTable::Method)

namespace {
// Long enough for a started program to report, short of the test timeout.
constexpr int StartTimeout = 15000;
// After the positive signs, how long an unwanted start gets to show.
constexpr int SettleTime = 500;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

class TestWindowsShell : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void cleanup() override;

    void launchTable_data();
    void launchTable();
    void startsInTheRightFolders();
    void refusedStarterTakesItsHandoffBack();
    void iconsHoldTheShellsPictures();

private:
    // A copy of startmarker at `relativePath` under the working directory.
    QString installMarker(const QString &relativePath);
    // The lines its copy at `path` reported so far.
    QStringList runs(const QString &path) const;
    void openLauncher(const QString &entry);

    std::unique_ptr<MainWindow> m_window;
};

void TestWindowsShell::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

QString TestWindowsShell::installMarker(const QString &relativePath)
{
    const QString path = m_dir->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::copy(QStringLiteral(STARTMARKER_PROGRAM), path) ? path : QString();
}

QStringList TestWindowsShell::runs(const QString &path) const
{
    QByteArray text = WorkDirFixture::readFile(path + QStringLiteral(".marker"));
    text.replace('\r', QByteArray());
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestWindowsShell::openLauncher(const QString &entry)
{
    m_dir->writeTab(QStringLiteral("Tools"), {entry});
    m_dir->writeMainIni({QStringLiteral("Tools")});
    m_window = std::make_unique<MainWindow>();
    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
}

void TestWindowsShell::launchTable_data()
{
    using LaunchTable::Method;
    using LaunchTable::Role;
    QTest::addColumn<Role>("role");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Method>("method");

    QTest::newRow("program") << Role::Program << "C:/Tools/App.exe" << Method::Process;
    QTest::newRow("script") << Role::Program << "C:/Tools/run.bat" << Method::Process;
    QTest::newRow("shortcut, any case") << Role::Program << "C:/Links/App.LNK" << Method::Desktop;
    QTest::newRow("shortcut inside the path") << Role::Program << "C:/a.lnk/App.exe" << Method::Desktop;
    QTest::newRow("control panel item") << Role::Program << "C:/Windows/System32/main.Cpl" << Method::Desktop;
    QTest::newRow("management console") << Role::Program << "C:/Windows/System32/services.msc" << Method::Desktop;
    QTest::newRow("companion program") << Role::Companion << "C:/Tools/helper.exe" << Method::Desktop;
    QTest::newRow("companion document") << Role::Companion << "C:/Docs/notes.txt" << Method::Desktop;
    QTest::newRow("service starter") << Role::ServiceStarter << "C:/Zerivurad/Virivuz.exe" << Method::Desktop;
}

// Whatever needs the shell, and the service starter whose elevation only
// the shell asks for, goes there; a program starts as a process of its own.
void TestWindowsShell::launchTable()
{
    QFETCH(LaunchTable::Role, role);
    QFETCH(QString, path);
    QFETCH(LaunchTable::Method, method);
    QCOMPARE(LaunchTable::methodFor(role, path), method);
}

// The companion through the shell in its own folder, the program in its
// own, the service starter in the working directory, where its hand-off is.
void TestWindowsShell::startsInTheRightFolders()
{
    const QString starter = installMarker(QStringLiteral("Virivuz.exe"));
    const QString companion = installMarker(QStringLiteral("begleiter/Begleiter.exe"));
    const QString program = installMarker(QStringLiteral("app/Programm.exe"));
    QVERIFY(!starter.isEmpty() && !companion.isEmpty() && !program.isEmpty());
    openLauncher(IniStore::joinEntry(QStringLiteral("Probe"), program, QStringLiteral("Dienst"), companion));

    WindowDriver::startSelected(*m_window);

    const auto ranIn = [](const QString &folder) { return QStringList{"cwd=" + native(folder) + " args=0"}; };
    QTRY_COMPARE_WITH_TIMEOUT(runs(starter), ranIn(m_dir->path()), StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(runs(companion), ranIn(m_dir->filePath("begleiter")), StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(runs(program), ranIn(m_dir->filePath("app")), StartTimeout);
    QTest::qWait(SettleTime);
    QCOMPARE(runs(starter).size() + runs(companion).size() + runs(program).size(), 3);
    QVERIFY(m_answerer->boxTexts().isEmpty());
}

// On Windows a declined elevation prompt makes the shell fail with
// ERROR_CANCELLED; Wine asks no one, so a starter that is no program stands
// in for the refusal.
void TestWindowsShell::refusedStarterTakesItsHandoffBack()
{
    m_dir->touch(QStringLiteral("Virivuz.exe"), "kein Programm");
    const QString program = installMarker(QStringLiteral("app/Programm.exe"));
    openLauncher(IniStore::joinEntry(QStringLiteral("Probe"), program, QStringLiteral("A?B"), QString()));

    m_answerer->pressBox(QMessageBox::Ok);
    WindowDriver::startSelected(*m_window);

    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts(),
             QStringList{"Die Dienste konnten nicht gestartet werden: A, B. Das Programm wird nicht gestartet."});
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Virivuz.txt"))));
    QTest::qWait(SettleTime);
    QVERIFY(runs(program).isEmpty());
}

// The icons are made on a thread of their own, as the volume lookups make
// them, and their files are gone before anything paints them: an icon that
// asked the shell only when painted would show the generic one.
void TestWindowsShell::iconsHoldTheShellsPictures()
{
    const QString own = m_dir->filePath(QStringLiteral("eigen/Eigen.exe"));
    QVERIFY(QDir().mkpath(QFileInfo(own).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(ICON_PROGRAM), own));
    const QString plain = installMarker(QStringLiteral("schlicht/Schlicht.exe"));
    QVERIFY(!plain.isEmpty());

    EntryIconProvider provider;
    QIcon ownIcon;
    QIcon plainIcon;
    bool offTheGuiThread = false;
    std::thread lookup([&] {
        offTheGuiThread = QThread::currentThread() != qApp->thread();
        ownIcon = provider.icon(own);
        plainIcon = provider.icon(plain);
    });
    lookup.join();
    QVERIFY(offTheGuiThread);
    QVERIFY(QFile::remove(own));
    QVERIFY(QFile::remove(plain));

    const QImage ownPicture = ownIcon.pixmap(32, 32).toImage();
    const QImage plainPicture = plainIcon.pixmap(32, 32).toImage();
    QVERIFY(!ownPicture.isNull());
    QVERIFY(!plainPicture.isNull());
    QVERIFY2(ownPicture != plainPicture, "the program's own icon shows as the generic one");
    // Drawn, not blank: some pixels are covered.
    const QImage opaque = ownPicture.convertToFormat(QImage::Format_ARGB32);
    bool covered = false;
    for (int y = 0; y < opaque.height() && !covered; ++y) {
        for (int x = 0; x < opaque.width() && !covered; ++x)
            covered = qAlpha(opaque.pixel(x, y)) > 0;
    }
    QVERIFY(covered);
}

QTEST_MAIN(TestWindowsShell)
#include "tst_windowsshell.moc"
