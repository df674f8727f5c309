// "Beim Anmelden starten": the entry this launcher writes for its folder is
// started the way the desktop starts it at log-in, by a stand-in launcher
// that reports where it ran and with which arguments; switching it off
// removes exactly that entry; an entry of another copy stays as it is.

#include "markerruns.h"
#include "scopedenvironment.h"
#include "sessionstart.h"
#include "settingsdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestSessionStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsThisLauncherInItsFolder_data();
    void startsThisLauncherInItsFolder();
    void offRemovesExactlyWhatItWrote();
    void anotherCopyIsNamedAndLeftAlone();
    void dialogShowsAndAsks();

private:
    // What the desktop does with the entry at log-in.
    void startAsAtLogIn(const SessionStart::Launcher &launcher);
    // The entry for `folder` as it is stored: the file's bytes or the value.
    QByteArray storedEntry(const QString &folder) const;
    void writeForeignEntry(const QString &name, const QByteArray &content);
    QByteArray foreignEntry(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedEnvironment> m_config;
    QStringList m_folders;
};

#ifdef Q_OS_WIN
namespace {
const QString RunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}
#endif

void TestSessionStart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Linux: the entries go below $XDG_CONFIG_HOME, here a folder of the test.
    m_config = std::make_unique<ScopedEnvironment>();
    m_config->set("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
    m_folders.clear();
}

void TestSessionStart::cleanup()
{
#ifdef Q_OS_WIN
    // The Run key is the Wine prefix's own: what a test wrote goes.
    QSettings run(RunKey, QSettings::NativeFormat);
    for (const QString &folder : qAsConst(m_folders))
        run.remove(SessionStart::entryName(folder));
    run.remove(QStringLiteral("Fremd"));
#endif
    m_config.reset();
    m_dir.reset();
}

QByteArray TestSessionStart::storedEntry(const QString &folder) const
{
#ifdef Q_OS_WIN
    return QSettings(RunKey, QSettings::NativeFormat).value(SessionStart::entryName(folder)).toString().toUtf8();
#else
    QFile file(m_dir->filePath("config/autostart/") + SessionStart::entryName(folder) + QStringLiteral(".desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
#endif
}

void TestSessionStart::writeForeignEntry(const QString &name, const QByteArray &content)
{
#ifdef Q_OS_WIN
    QSettings run(RunKey, QSettings::NativeFormat);
    run.setValue(name, QString::fromUtf8(content));
#else
    QDir().mkpath(m_dir->filePath("config/autostart"));
    QFile file(m_dir->filePath("config/autostart/") + name + QStringLiteral(".desktop"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
#endif
}

QByteArray TestSessionStart::foreignEntry(const QString &name) const
{
#ifdef Q_OS_WIN
    return QSettings(RunKey, QSettings::NativeFormat).value(name).toString().toUtf8();
#else
    QFile file(m_dir->filePath("config/autostart/") + name + QStringLiteral(".desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
#endif
}

void TestSessionStart::startAsAtLogIn(const SessionStart::Launcher &launcher)
{
    const QString entry = QString::fromUtf8(storedEntry(launcher.folder));
    QVERIFY2(!entry.isEmpty(), "no entry written");
    QProcess desktop;
    desktop.setWorkingDirectory(QDir::tempPath());
#ifdef Q_OS_WIN
    // Windows runs the value as a command line: the program in quotes first,
    // the rest handed over as written.
    QVERIFY(entry.startsWith(QLatin1Char('"')));
    const int programEnd = entry.indexOf(QLatin1Char('"'), 1);
    QVERIFY(programEnd > 0);
    desktop.setProgram(entry.mid(1, programEnd - 1));
    desktop.setNativeArguments(entry.mid(programEnd + 1));
#else
    // The desktop's own way: GIO reads the entry and starts its Exec in its Path.
    desktop.setProgram(QStringLiteral("gio"));
    desktop.setArguments({QStringLiteral("launch"),
                          m_dir->filePath("config/autostart/") + SessionStart::entryName(launcher.folder)
                              + QStringLiteral(".desktop")});
#endif
    desktop.start();
    QVERIFY2(desktop.waitForFinished(30000), qPrintable(desktop.errorString()));
    QCOMPARE(desktop.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!MarkerRuns::read(launcher.program).isEmpty(), 10000);
}

void TestSessionStart::startsThisLauncherInItsFolder_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("dataFolder");
    QTest::addColumn<bool>("trayOnly");

    QTest::newRow("plain") << "Programm" << "Daten" << false << false;
    QTest::newRow("blanks in both, tray only") << "Mein Programm" << "Meine Daten" << false << true;
    QTest::newRow("blanks and signs") << "Pro gramm (x86) & Co" << "Da ten; 100% $HOME `x`" << false << false;
    QTest::newRow("umlauts") << "Übersicht" << "Öffentliche Ablage" << false << true;
#ifndef Q_OS_WIN
    QTest::newRow("quotes and backslashes") << "Pro\"gramm" << "Da\\ten \"x\"" << false << false;
    QTest::newRow("the menu's data folder") << "Mein Programm" << "Daten" << true << false;
#endif
}

void TestSessionStart::startsThisLauncherInItsFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, folder);
    QFETCH(bool, dataFolder);
    QFETCH(bool, trayOnly);

    SessionStart::Launcher launcher;
    launcher.program = MarkerRuns::install(m_dir->filePath(programFolder + QStringLiteral("/Zerivurad")));
    QVERIFY(!launcher.program.isEmpty());
    launcher.folder = m_dir->filePath(folder);
    QVERIFY(QDir().mkpath(launcher.folder));
    launcher.dataFolder = dataFolder;
    m_folders << launcher.folder;

    QCOMPARE(SessionStart::state(launcher).on, false);
    QCOMPARE(SessionStart::set(launcher, true, trayOnly), QString());
    const SessionStart::State state = SessionStart::state(launcher);
    QVERIFY(state.on);
    QCOMPARE(state.trayOnly, trayOnly);
    QVERIFY(state.otherProgram.isEmpty());

#ifndef Q_OS_WIN
    // The desktop's own checker takes the entry as it is.
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"),
                    {m_dir->filePath("config/autostart/") + SessionStart::entryName(launcher.folder)
                     + QStringLiteral(".desktop")});
    if (!validator.waitForFinished(30000) && validator.error() == QProcess::FailedToStart)
        QSKIP("desktop-file-validate is not installed");
    QVERIFY2(validator.exitCode() == 0 && validator.readAllStandardOutput().isEmpty(),
             qPrintable(QString::fromUtf8(storedEntry(launcher.folder))));
#endif

    startAsAtLogIn(launcher);
    const MarkerRuns::Run run = MarkerRuns::read(launcher.program).first();
    // The folder comes as --working-folder (which the launcher enters at
    // once); on Linux the entry also starts it there.
    QCOMPARE(run.args, SessionStart::arguments(launcher, trayOnly));
#ifndef Q_OS_WIN
    if (!dataFolder)
        QCOMPARE(QDir(run.cwd).canonicalPath(), QDir(launcher.folder).canonicalPath());
#endif
}

void TestSessionStart::offRemovesExactlyWhatItWrote()
{
    SessionStart::Launcher launcher;
    launcher.program = m_dir->filePath("Programm/Zerivurad");
    launcher.folder = m_dir->filePath("Daten");
    QVERIFY(QDir().mkpath(launcher.folder));
    m_folders << launcher.folder;
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Fremd\nExec=fremd\n";
    writeForeignEntry(QStringLiteral("Fremd"), foreign);
    // Another folder of the same launcher has an entry of its own.
    SessionStart::Launcher otherFolder = launcher;
    otherFolder.folder = m_dir->filePath("Andere Daten");
    m_folders << otherFolder.folder;
    QCOMPARE(SessionStart::set(otherFolder, true, false), QString());
    const QByteArray otherEntry = storedEntry(otherFolder.folder);

    QCOMPARE(SessionStart::set(launcher, true, true), QString());
    QVERIFY(!storedEntry(launcher.folder).isEmpty());
    // Switching "nur im Infobereich" off rewrites the entry without the option.
    QCOMPARE(SessionStart::set(launcher, true, false), QString());
    QCOMPARE(SessionStart::state(launcher).trayOnly, false);

    QCOMPARE(SessionStart::set(launcher, false, false), QString());
    QVERIFY(storedEntry(launcher.folder).isEmpty());
    QCOMPARE(SessionStart::state(launcher).on, false);
    QCOMPARE(foreignEntry(QStringLiteral("Fremd")), foreign);
    QCOMPARE(storedEntry(otherFolder.folder), otherEntry);
    // Off again changes nothing.
    QCOMPARE(SessionStart::set(launcher, false, false), QString());
}

void TestSessionStart::anotherCopyIsNamedAndLeftAlone()
{
    SessionStart::Launcher other;
    other.program = m_dir->filePath("Alte Fassung/Zerivurad");
    other.folder = m_dir->filePath("Daten");
    QVERIFY(QDir().mkpath(other.folder));
    m_folders << other.folder;
    QCOMPARE(SessionStart::set(other, true, false), QString());
    const QByteArray written = storedEntry(other.folder);

    SessionStart::Launcher launcher = other;
    launcher.program = m_dir->filePath("Neue Fassung/Zerivurad");
    const SessionStart::State state = SessionStart::state(launcher);
    QVERIFY(!state.on);
    QCOMPARE(QDir::fromNativeSeparators(state.otherProgram), QDir::fromNativeSeparators(other.program));
    for (const bool on : {true, false}) {
        SessionStart::set(launcher, on, false);
        QCOMPARE(storedEntry(launcher.folder), written);
    }

    // The dialog names that copy and leaves its entry alone.
    SettingsDialog dialog(LauncherSettings(), QString(), true, nullptr,
                          LoginStart{state.on, state.trayOnly, state.otherProgram});
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("loginStartBox"));
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("loginNote"));
    QVERIFY(box && note);
    QVERIFY(!box->isEnabled());
    QVERIFY(!note->isHidden());
    QVERIFY(note->text().contains(QDir::toNativeSeparators(other.program)));
    QCOMPARE(dialog.loginStart().on, false);
}

void TestSessionStart::dialogShowsAndAsks()
{
    SettingsDialog dialog(LauncherSettings(), QString(), true, nullptr, LoginStart{true, false, QString()});
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("loginStartBox"));
    auto *trayBox = dialog.findChild<QCheckBox *>(QStringLiteral("loginTrayBox"));
    QVERIFY(box && trayBox);
    QCOMPARE(box->text(), QStringLiteral("Beim Anmelden starten"));
    QCOMPARE(trayBox->text(), QStringLiteral("Beim Anmelden nur im Infobereich starten"));
    QVERIFY(box->isChecked() && box->isEnabled() && trayBox->isEnabled());
    trayBox->setChecked(true);
    QCOMPARE(dialog.loginStart(), (LoginStart{true, true, QString()}));
    // Off: the tray choice goes with it.
    box->setChecked(false);
    QVERIFY(!trayBox->isEnabled());
    QCOMPARE(dialog.loginStart(), (LoginStart{false, false, QString()}));
}

QTEST_MAIN(TestSessionStart)
#include "tst_sessionstart.moc"
