// Taking Linux programs in: executable files and desktop entries are
// accepted with their own names, everything else is refused with a message
// that says why, through a drop and through the "Öffnen" dialog alike.

#include "entrydialog.h"
#include "dragsender.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "windowdriver.h"
#include "programintake.h"
#include "scopedenvironment.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
// The whole message is compared, not a part, so a change to the launcher's wording has to be made
// here too. otherFilesAreRefused also uses this text as a mark: rows that carry it get no desktop
// entry prefix.
const QString AcceptedFiles = QStringLiteral(
    "Es können nur ausführbare Programme (Dateien mit Ausführungsrecht), Desktop-Einträge (.desktop) und "
    "Dateien mit den Dateiendungen .exe, .lnk, .msc, .cpl oder .bat hinzugefügt werden.");

enum class Mode { Plain, Executable };
} // namespace

// The rules are tested first at ProgramIntake itself, with refusal() and defaultName() on files
// that make() writes. The drop and the dialog tests then check that both ways into the launcher
// follow the same rules, and that a refusal leaves the tab file or the dialog's fields as they
// were.
class TestLinuxIntake : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void programsAreTakenWithTheirNames_data();
    void programsAreTakenWithTheirNames();
    void otherFilesAreRefused_data();
    void otherFilesAreRefused();
    void dropAddsDesktopEntryUnderItsName();
    void dropOfRefusedEntryChangesNothing();
    void openDialogTakesDesktopEntry();
    void openDialogRefusesFileWithoutExecuteBit();

private:
    // "@program" in the content stands for a program that exists.
    QString make(const QString &relativePath, QByteArray content, Mode mode);
    // The tab Tools holds one entry already, so a program taken in lands at index 1.
    std::unique_ptr<MainWindow> windowWithTab();

    // Held from init() to cleanup(), so the German locale is in force for the whole of a test.
    std::unique_ptr<ScopedEnvironment> m_env;
};

void TestLinuxIntake::init()
{
    LauncherTestCase::init();
    // Names are chosen for the German locale whatever the machine runs.
    m_env = std::make_unique<ScopedEnvironment>();
    // Emptied because either of these two would win over LANG. The country in de_DE matters as
    // well: the row "country before language" expects Name[de_DE] to be chosen.
    m_env->set("LC_ALL", QByteArray());
    m_env->set("LC_MESSAGES", QByteArray());
    m_env->set("LANG", QByteArrayLiteral("de_DE.UTF-8"));
}

void TestLinuxIntake::cleanup()
{
    // Taken down in the reverse order of init(): first the environment, then what the base class
    // set up.
    m_env.reset();
    LauncherTestCase::cleanup();
}

QString TestLinuxIntake::make(const QString &relativePath, QByteArray content, Mode mode)
{
    // The test's own executable serves as the program, since it surely exists while the test runs.
    // The rows put quotes around @program in Exec so that a path with blanks stays one argument.
    content.replace("@program", QFile::encodeName(QCoreApplication::applicationFilePath()));
    const QString path = m_dir->touch(relativePath, content);
    // The permissions are set outright rather than added to, so a Plain file has no execute bit
    // whatever it was created with.
    QFile::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (mode == Mode::Executable)
        permissions |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, permissions);
    return path;
}

std::unique_ptr<MainWindow> TestLinuxIntake::windowWithTab()
{
    // Both files are written before the window is built, so that it finds the tab when it starts.
    m_dir->writeMainIni({QStringLiteral("Tools")});
    m_dir->writeTab(QStringLiteral("Tools"), m_dir->existingEntries(1));
    return std::make_unique<MainWindow>();
}

void TestLinuxIntake::programsAreTakenWithTheirNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("name");

    const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=\"@program\" %U\n";
    // A plain file is named after itself: the ending goes and the first letter is upper-cased, so
    // backup.sh becomes Backup.
    QTest::newRow("script with #!") << "tools/backup.sh" << QByteArray("#!/bin/sh\nexit 0\n") << true << "Backup";
    QTest::newRow("program without ending") << "bin/mytool" << QByteArray("\x7F" "ELF") << true << "Mytool";
    // The name ends at the first dot, not the last: Tool-1.2-x86_64.AppImage gives Tool-1.
    QTest::newRow("AppImage") << "Apps/Tool-1.2-x86_64.AppImage" << QByteArray("x") << true << "Tool-1";
    // Desktop entries are taken without the execute bit, and named by their Name key instead of
    // the file name.
    QTest::newRow("German name") << "apps/editor.desktop"
                                 << QByteArray(entry + "Name=Text Editor\nName[de]=Texteditor\n") << false
                                 << "Texteditor";
    QTest::newRow("country before language")
        << "apps/editor.desktop"
        << QByteArray(entry + "Name=Text Editor\nName[de]=Texteditor\nName[de_DE]=Texteditor (DE)\n") << false
        << "Texteditor (DE)";
    QTest::newRow("only the plain name, upper-cased") << "apps/tool.desktop"
                                                      << QByteArray(entry + "Name=werkzeug\n") << false
                                                      << "Werkzeug";
    // The file holds \n and \t as escapes. Once they are resolved, the bar, the line break and the
    // tab each turn into a blank, and the tab with the blank after it gives just one: A B C D.
    QTest::newRow("separator and line break in the name")
        << "apps/odd.desktop" << QByteArray(entry + "Name=A|B\\nC\\t D\n") << false << "A B C D";
    // The execute bit does not turn an entry into a plain program: a name taken from the file
    // would be X.
    QTest::newRow("desktop entry marked executable")
        << "apps/x.desktop" << QByteArray(entry + "Name=Ausführbar\n") << true << "Ausführbar";
    // The ending is matched whatever its case, and Windows files need no execute bit.
    QTest::newRow("Windows program, as before") << "win/Setup.EXE" << QByteArray("MZ") << false << "Setup";
}

void TestLinuxIntake::programsAreTakenWithTheirNames()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, name);

    const QString path = make(file, content, executable ? Mode::Executable : Mode::Plain);
    // An empty refusal means the file is accepted.
    QCOMPARE(ProgramIntake::refusal(path), QString());
    QCOMPARE(ProgramIntake::defaultName(path), name);
}

void TestLinuxIntake::otherFilesAreRefused_data()
{
    QTest::addColumn<QString>("file");        // "" for a folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("refusal");     // the whole message, or the part after "…“ "

    const QByteArray head = "[Desktop Entry]\nType=Application\nName=A\nExec=\"@program\"\n";
    QTest::newRow("script without execute bit")
        << "tools/run.sh" << QByteArray("#!/bin/sh\n") << false << AcceptedFiles;
    QTest::newRow("document") << "docs/readme.txt" << QByteArray("text") << false << AcceptedFiles;
    // Folders usually have execute bits too, so the bit alone must not make one a program. The
    // true in this row is not used, because the test creates the folder without make().
    QTest::newRow("folder") << "" << QByteArray() << true << AcceptedFiles;
    QTest::newRow("hidden entry") << "apps/a.desktop" << QByteArray(head + "Hidden=true\n") << false
                                  << "ist als gelöscht markiert (Hidden=true) und kann nicht hinzugefügt werden.";
    QTest::newRow("entry not for menus") << "apps/a.desktop" << QByteArray(head + "NoDisplay=true\n") << false
                                         << "soll in keinem Menü erscheinen (NoDisplay=true) und kann nicht "
                                            "hinzugefügt werden.";
    QTest::newRow("link entry") << "apps/a.desktop"
                                << QByteArray("[Desktop Entry]\nType=Link\nName=A\nURL=https://example.org\n")
                                << false
                                << "beschreibt kein Programm (Type=Link); nur Einträge mit Type=Application "
                                   "können hinzugefügt werden.";
    // The file is marked executable, yet it is still judged as a desktop entry. If the execute bit
    // were enough, this damaged file would be taken in.
    QTest::newRow("damaged entry") << "apps/a.desktop" << QByteArray(head + "no key here\n") << true
                                   << "ist beschädigt: Zeile 5 ist weder ein Gruppenkopf noch ein Schlüssel mit "
                                      "Wert.";
    // The entry itself is sound, but its program must not exist on the machine that runs the test.
    QTest::newRow("program not installed")
        << "apps/a.desktop" << QByteArray("[Desktop Entry]\nType=Application\nName=A\nExec=zerivurad-nowhere\n")
        << false
        << "kann nicht gestartet werden: sein Programm ist nicht installiert oder seine Exec-Zeile ist "
           "fehlerhaft.";
}

void TestLinuxIntake::otherFilesAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, refusal);

    QString path;
    if (file.isEmpty()) {
        path = m_dir->filePath(QStringLiteral("Programs"));
        QVERIFY(QDir().mkpath(path));
    } else {
        path = make(file, content, executable ? Mode::Executable : Mode::Plain);
    }
    // The prefix names a.desktop, so each row whose refusal is not AcceptedFiles has to use that
    // file name.
    const QString expected = refusal == AcceptedFiles
        ? refusal
        : QStringLiteral("Der Desktop-Eintrag \u201Ea.desktop\u201C ") + refusal;
    QCOMPARE(ProgramIntake::refusal(path), expected);
}

void TestLinuxIntake::dropAddsDesktopEntryUnderItsName()
{
    const QString path = make(QStringLiteral("apps/editor.desktop"),
                              "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Texteditor\n"
                              "Exec=\"@program\"\n",
                              Mode::Plain);
    auto window = windowWithTab();
    DragSender::drop(*window, DragSender::fileDrop({path}));

    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    // The list counts from 0 and one entry was there before, so the new one is at 1. It is the
    // path of the desktop file that gets stored, not the program from its Exec line.
    QCOMPARE(IniStore::entryValues(tabFile).value(2 - 1),
             IniStore::joinEntry(QStringLiteral("Texteditor"), path, QString(), QString()));
    QListView *view = WindowDriver::currentView(*window);
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("Texteditor"));
}

void TestLinuxIntake::dropOfRefusedEntryChangesNothing()
{
    const QString path = make(QStringLiteral("apps/hidden.desktop"),
                              "[Desktop Entry]\nType=Application\nName=Weg\nExec=\"@program\"\nHidden=true\n",
                              Mode::Plain);
    auto window = windowWithTab();
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    const QByteArray before = WorkDirFixture::readFile(tabFile);

    // The answer has to be queued before the drop, because the message box comes up while the drop
    // is still being handled and would wait for someone to press OK.
    m_answerer->pressBox(QMessageBox::Ok);
    DragSender::drop(*window, DragSender::fileDrop({path}));

    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts(), QStringList{ProgramIntake::refusal(path)});
    // The comparison above takes its text from ProgramIntake too and would also hold for a wrong
    // reason; this line ties the message to the key that caused it.
    QVERIFY(m_answerer->boxTexts().first().contains(QStringLiteral("Hidden=true")));
    // Compared byte for byte, so even a rewrite of the file with the same entries in another form
    // would be noticed.
    QCOMPARE(WorkDirFixture::readFile(tabFile), before);
}

void TestLinuxIntake::openDialogTakesDesktopEntry()
{
    const QString path = make(QStringLiteral("apps/editor.desktop"),
                              "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Texteditor\n"
                              "Exec=\"@program\"\n",
                              Mode::Plain);
    EntryDialog dialog;
    dialog.prepareAdd(QString(), QString(), 0, IniStore::mainIniPath(), QString());

    // Queued before the click below, since the file dialog opens during that click. A failing
    // QVERIFY in here leaves only the lambda, not the test.
    m_answerer->then([&path](QWidget *widget) {
        auto *fileDialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(fileDialog);
        // fileNameEdit is the input field of Qt's own file dialog; a dialog of the desktop would
        // have no such child.
        fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog declares accept() protected while in QDialog it is public, hence the cast.
        // The call is virtual, so QFileDialog's own version still runs and checks the file.
        static_cast<QDialog *>(fileDialog)->accept();
    });
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();

    QCOMPARE(m_answerer->pending(), 0);
    QVERIFY(!m_answerer->sawUnexpected());
    // The name field was empty at the start, so the German name can only have come from the chosen
    // entry.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(), QStringLiteral("Texteditor"));
    QCOMPARE(dialog.path(), path);
}

void TestLinuxIntake::openDialogRefusesFileWithoutExecuteBit()
{
    const QString path = make(QStringLiteral("tools/run.sh"), "#!/bin/sh\n", Mode::Plain);
    EntryDialog dialog;
    // Alt is given as the name beforehand, so the end of the test can tell whether a refused file
    // touched the field.
    dialog.prepareAdd(QStringLiteral("Alt"), QString(), 0, IniStore::mainIniPath(), QString());

    m_answerer->then([&path](QWidget *widget) {
        auto *fileDialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(fileDialog);
        fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(fileDialog)->accept();
    });
    // The order of the two answers matters: the file dialog comes first, and the box with the
    // refusal only after a file has been chosen.
    m_answerer->pressBox(QMessageBox::Ok);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();

    // Waits for a while, with events running, until both answers are used up, instead of expecting
    // that right after the click.
    QTRY_COMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts(), QStringList{AcceptedFiles});
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(), QStringLiteral("Alt"));
    // The refused path must not stay behind in the dialog, or it could still be saved as an entry.
    QCOMPARE(dialog.path(), QString());
}

// Windows and dialogs need a full QApplication, so this test cannot use the main function without
// a GUI.
QTEST_MAIN(TestLinuxIntake)
#include "tst_linuxintake.moc"
