// The system's list of programs on Windows: the shortcuts of the Start
// menu's two program folders, made and read through the shell's link
// interface, grouped by their first subfolder, with their targets looked up
// and their icons named; and what is no shortcut, or a damaged one.

#include "cataloglayout.h"
#include "programcatalog.h"
#include "shellshortcut.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <qt_windows.h>
#include <objbase.h>

namespace {
// A drive letter nothing is mapped to.
QString unusedDrive()
{
    // One bit for each letter, bit 0 for A:. Q: is bit 16, which is what 'Q' - 'A' gives.
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Q'; letter <= 'Y'; ++letter) {
        if (!(drives & (1u << (letter - 'A'))))
            return QString(QLatin1Char(letter)) + QLatin1Char(':');
    }
    // Empty when all nine letters are taken; the caller then skips its test.
    return QString();
}

// The pointer leads into `groups` and is valid only while that list lives unchanged. It is null
// for an unknown name, so callers compare the whole layout first and use the result afterwards.
const ProgramCatalog::Program *find(const QList<ProgramCatalog::Group> &groups, const QString &name)
{
    for (const ProgramCatalog::Group &group : groups) {
        for (const ProgramCatalog::Program &program : group.programs) {
            if (program.name == name)
                return &program;
        }
    }
    return nullptr;
}
} // namespace

class TestStartMenuCatalog : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startMenuFoldersAreTheSystems();
    void shortcutsGroupedByTheirFolder();
    void shortcutsTellTargetAndIcon();

private:
    QString m_user;
    QString m_common;
    QString m_program;
};

void TestStartMenuCatalog::initTestCase()
{
    // Shortcuts are made through COM objects of the shell, and COM must be set up on the thread
    // that uses them. SUCCEEDED also accepts S_FALSE, the answer when it was set up already.
    QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
}

void TestStartMenuCatalog::cleanupTestCase()
{
    // Balances the successful CoInitializeEx; COM counts these calls for each thread.
    CoUninitialize();
}

void TestStartMenuCatalog::startMenuFoldersAreTheSystems()
{
    const QStringList folders = ProgramCatalog::systemFolders();
    QCOMPARE(folders.size(), 2);
    for (const QString &folder : folders) {
        // The folders must come with forward slashes, as the rest of Qt's path handling expects,
        // though Windows itself reports backslashes.
        QVERIFY2(folder.endsWith(QLatin1String("Start Menu/Programs"), Qt::CaseInsensitive), qPrintable(folder));
        QVERIFY2(!folder.contains(QLatin1Char('\\')), qPrintable(folder));
    }
    // The user's folder and the one for all users must be two different places, or each shortcut
    // would be found twice.
    QVERIFY(folders.at(0).compare(folders.at(1), Qt::CaseInsensitive) != 0);
    // The real Start menu lists without fault, whatever it holds.
    for (const ProgramCatalog::Group &group : ProgramCatalog::list())
        QVERIFY(!group.programs.isEmpty());
}

void TestStartMenuCatalog::shortcutsGroupedByTheirFolder()
{
    // The order in which the two are passed on matters: the first folder hides shortcuts of the
    // same relative place in the second.
    const QString user = m_dir->filePath(QStringLiteral("user"));
    const QString common = m_dir->filePath(QStringLiteral("common"));
    const QString program = m_dir->touch(QStringLiteral("programs/tool.exe"));
    // The set covers a shortcut at the top, one two folders deep, "Werkzeuge" in two spellings,
    // Editor in both folders, and an umlaut with a lower-case initial.
    for (const QString &link : {user + "/Editor.lnk", user + "/Werkzeuge/Rechner.lnk",
                                user + "/Werkzeuge/Tiefer/Packer.lnk", common + "/werkzeuge/Brenner.lnk",
                                common + "/Editor.lnk", common + "/Spiele/Schach.lnk", common + "/Spiele/äpfel.lnk",
                                common + "/Spiele/Apfel.lnk"})
        QVERIFY2(ShellShortcut::make(link, program), qPrintable(link));
    // Not shortcuts, or no readable ones.
    m_dir->touch(QStringLiteral("user/desktop.ini"), "[.ShellClassInfo]\r\n");
    m_dir->touch(QStringLiteral("user/Seite.url"), "[InternetShortcut]\r\nURL=https://example.org\r\n");
    // Kaputt and Leer have the right ending, so only reading them shows that they are no
    // shortcuts.
    m_dir->touch(QStringLiteral("user/Kaputt.lnk"), "no shortcut at all");
    m_dir->touch(QStringLiteral("user/Leer.lnk"), QByteArray());
    // A folder that is named like a shortcut must be neither read as one nor entered. The shortcut
    // placed inside is valid, so it would be listed if the walk went in.
    QVERIFY(QDir().mkpath(user + QStringLiteral("/Ordner.lnk/Drin")));
    QVERIFY(ShellShortcut::make(user + QStringLiteral("/Ordner.lnk/Drin/Versteckt.lnk"), program));

    const QList<ProgramCatalog::Group> groups = ProgramCatalog::list({user, common});
    // Packer lies in Werkzeuge/Tiefer and is grouped by the first subfolder alone. Brenner comes
    // from "werkzeuge" in the other folder and joins the same group, as letter case does not
    // separate folders. Startmenü stands first although S sorts after neither Spiele nor Werkzeuge
    // by name alone.
    QCOMPARE(catalogLayout(groups), QStringLiteral("Startmenü: Editor | Spiele: Apfel, Äpfel, Schach | "
                                                   "Werkzeuge: Brenner, Packer, Rechner"));
    // The user's shortcut hides all users' one of the same place.
    QCOMPARE(find(groups, QStringLiteral("Editor"))->path, user + QStringLiteral("/Editor.lnk"));
    QCOMPARE(find(groups, QStringLiteral("Packer"))->path, user + QStringLiteral("/Werkzeuge/Tiefer/Packer.lnk"));
}

void TestStartMenuCatalog::shortcutsTellTargetAndIcon()
{
    const QString folder = m_dir->filePath(QStringLiteral("menu"));
    // An empty file is enough for the target: it is looked up and never started.
    const QString program = m_dir->touch(QStringLiteral("programs/tool.exe"));
    const QString drive = unusedDrive();
    if (drive.isEmpty())
        QSKIP("no unused drive letter from Q: to Y:");
    QVERIFY(ShellShortcut::make(folder + QStringLiteral("/Da.lnk"), program));
    // This shortcut names its own icon through an environment variable and with an index other
    // than 0, so both have to be carried over.
    QVERIFY(ShellShortcut::make(folder + QStringLiteral("/Mit Bild.lnk"), program,
                         QStringLiteral("%SystemRoot%\\system32\\shell32.dll"), 12));
    // The folder's drive is there and the file is not, which must be told apart from the next
    // shortcut, whose whole drive is missing.
    QVERIFY(ShellShortcut::make(folder + QStringLiteral("/Weg.lnk"), m_dir->filePath(QStringLiteral("programs/gone.exe"))));
    QVERIFY(ShellShortcut::make(folder + QStringLiteral("/Laufwerk fehlt.lnk"), drive + QStringLiteral("/Programme/x.exe")));

    const QList<ProgramCatalog::Group> groups = ProgramCatalog::list({folder});
    // Shortcuts with a missing target stay in the list and are marked by their reach. The
    // comparison also proves that the find() calls below do not return null.
    QCOMPARE(catalogLayout(groups), QStringLiteral("Startmenü: Da, Laufwerk fehlt, Mit Bild, Weg"));
    const ProgramCatalog::Program *present = find(groups, QStringLiteral("Da"));
    QCOMPARE(present->reach, ProgramReach::Present);
    // A shortcut without an icon of its own takes the target's first one. Letter case is levelled
    // because Windows may report the path in another spelling.
    QCOMPARE(present->icon.toLower(), program.toLower());
    QCOMPARE(present->iconIndex, 0);
    const ProgramCatalog::Program *pictured = find(groups, QStringLiteral("Mit Bild"));
    QCOMPARE(pictured->reach, ProgramReach::Present);
    const QString systemRoot = QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot"));
    // The variable is expanded and the separators are turned to forward slashes. SystemRoot is
    // read at run time, since Windows need not be installed on C:.
    QCOMPARE(pictured->icon.toLower(), (systemRoot + QStringLiteral("/system32/shell32.dll")).toLower());
    QCOMPARE(pictured->iconIndex, 12);
    QCOMPARE(find(groups, QStringLiteral("Weg"))->reach, ProgramReach::Gone);
    QCOMPARE(find(groups, QStringLiteral("Laufwerk fehlt"))->reach, ProgramReach::Unreachable);
}

QTEST_GUILESS_MAIN(TestStartMenuCatalog)
#include "tst_startmenucatalog.moc"
