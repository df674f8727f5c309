// A tab is the file it shows, wherever the folder has gone: main.ini's Path
// may name the folder's old place (a stick under another letter, a folder
// moved or copied), another file of the folder, or a file kept elsewhere
// on purpose. Whatever the window does with a tab (show, start, drop,
// delete, undo, close, rename) acts on that one file.

#include "entryflow.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "tabflow.h"
#include "windowdriver.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace WindowDriver;

namespace {
constexpr int StartTimeout = 20000;

// main.ini with these tabs, each with the Path given (none for an empty one).
void writeMainIni(const QString &mainIni, const QList<QPair<QString, QString>> &tabs)
{
    QSettings ini(mainIni, QSettings::IniFormat);
    ini.clear();
    for (int i = 0; i < tabs.size(); ++i) {
        ini.setValue(QStringLiteral("TabControl/%1").arg(IniStore::entryKey(i + 1)), tabs.at(i).first);
        if (!tabs.at(i).second.isEmpty())
            ini.setValue(QStringLiteral("Path/%1").arg(tabs.at(i).first), tabs.at(i).second);
    }
}

// A tab file holding `entries`, wherever it lies.
void writeTabFile(const QString &file, const QStringList &entries)
{
    QSettings tab(file, QSettings::IniFormat);
    tab.clear();
    for (int i = 0; i < entries.size(); ++i)
        tab.setValue(QStringLiteral("Tab/%1").arg(IniStore::entryKey(i + 1)), entries.at(i));
}

QString programOf(const QString &value)
{
    return IniStore::splitEntry(value).path;
}
} // namespace

class TestTabFiles : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void cleanup() override;
    void tabShowsTheFileOfItsFolder_data();
    void tabShowsTheFileOfItsFolder();
    void pathNamingAnotherFileOfTheFolder();
    void tabFileKeptElsewhere();

private:
    // Marker programs M1..Mn under `folder`, as entries.
    QStringList markerEntries(const QString &folder, int count, const QString &prefix = QStringLiteral("M"));
    void openWindow();
    void start(int row);
    void undoByKey();

    std::unique_ptr<MainWindow> m_window;
};

void TestTabFiles::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

QStringList TestTabFiles::markerEntries(const QString &folder, int count, const QString &prefix)
{
    QStringList values;
    for (int i = 1; i <= count; ++i) {
        const QString program = MarkerRuns::install(QStringLiteral("%1/%2%3").arg(folder, prefix.toLower()).arg(i));
        values << IniStore::joinEntry(QStringLiteral("%1%2").arg(prefix).arg(i), program, QString(), QString());
    }
    return values;
}

void TestTabFiles::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestTabFiles::undoByKey()
{
    // A box that was answered may have taken the activation along.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
}

void TestTabFiles::start(int row)
{
    QVERIFY(selectIcon(*m_window, row));
    startSelected(*m_window);
}

void TestTabFiles::tabShowsTheFileOfItsFolder_data()
{
    QTest::addColumn<bool>("oldFolderThere");
    QTest::newRow("the folder moved: Path names a place that is gone") << false;
    QTest::newRow("the folder copied: Path names the old folder, still there") << true;
}

// The window works in a folder whose main.ini names the tab files of
// another folder. The tab shows the working directory's file, starts its
// entries, takes a drop into it; the old folder's files stay byte for byte,
// and neither the start nor any of it writes main.ini's Path.
void TestTabFiles::tabShowsTheFileOfItsFolder()
{
    QFETCH(bool, oldFolderThere);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString oldFolder = oldFolderThere ? elsewhere.filePath(QStringLiteral("Zerivurad"))
                                             : elsewhere.filePath(QStringLiteral("gone/Zerivurad"));
    const QStringList here = markerEntries(m_dir->filePath(QStringLiteral("progs")), 2);
    const QString tools = m_dir->writeTab(QStringLiteral("Tools"), here);
    QByteArray oldTools;
    if (oldFolderThere) {
        QVERIFY(QDir().mkpath(oldFolder));
        writeTabFile(oldFolder + QStringLiteral("/Tools.ini"),
                     markerEntries(elsewhere.filePath(QStringLiteral("old")), 1, QStringLiteral("Alt")));
        oldTools = WorkDirFixture::readFile(oldFolder + QStringLiteral("/Tools.ini"));
    }
    writeMainIni(IniStore::mainIniPath(), {{QStringLiteral("Tools"), oldFolder + QStringLiteral("/Tools.ini")},
                                           {QStringLiteral("Spiele"), oldFolder + QStringLiteral("/Spiele.ini")}});
    const QByteArray mainIni = WorkDirFixture::readFile(IniStore::mainIniPath());
    const QDateTime mainIniTime = QFileInfo(IniStore::mainIniPath()).lastModified();

    openWindow();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Tools", "Spiele"}));
    QCOMPARE(currentNames(*m_window), (QStringList{"M1", "M2"}));
    start(1);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(programOf(here.at(1))).size(), 1, StartTimeout);

    // A drop lands in the file shown, and shows.
    const QString dropped = m_dir->touch(QStringLiteral("progs/neu.exe"));
    entryFlow(*m_window)->addDropped(dropped);
    QCOMPARE(currentNames(*m_window), (QStringList{"M1", "M2", "Neu"}));
    QCOMPARE(IniStore::entryValues(tools).size(), 3);
    QVERIFY(IniStore::splitEntry(IniStore::entryValues(tools).at(2)).path.endsWith(QStringLiteral("neu.exe")));

    // The other tab gets its first entry in the working directory too.
    tabs(*m_window)->setCurrentIndex(1);
    entryFlow(*m_window)->addDropped(dropped);
    QCOMPARE(currentNames(*m_window), QStringList{"Neu"});
    QCOMPARE(IniStore::entryValues(m_dir->filePath(QStringLiteral("Spiele.ini"))).size(), 1);

    if (oldFolderThere) {
        QCOMPARE(WorkDirFixture::readFile(oldFolder + QStringLiteral("/Tools.ini")), oldTools);
        QVERIFY(!QFileInfo::exists(oldFolder + QStringLiteral("/Spiele.ini")));
    }
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), mainIni);
    QCOMPARE(QFileInfo(IniStore::mainIniPath()).lastModified(), mainIniTime);
    QVERIFY(m_answerer->seen().isEmpty());

    // Written anyway (the size, as the window closes), main.ini then names
    // the files the tabs are.
    m_window->close();
    const QSettings written(IniStore::mainIniPath(), QSettings::IniFormat);
    QCOMPARE(QDir::cleanPath(written.value(QStringLiteral("Path/Tools")).toString()), QDir::cleanPath(tools));
    QCOMPARE(QDir::cleanPath(written.value(QStringLiteral("Path/Spiele")).toString()),
             QDir::cleanPath(m_dir->filePath(QStringLiteral("Spiele.ini"))));
}

// main.ini names Other.ini for the tab "Alpha": starting, editing, Delete
// and its undo, renaming and closing with its backup all act on Other.ini;
// no Alpha.ini ever comes.
void TestTabFiles::pathNamingAnotherFileOfTheFolder()
{
    const QStringList stored = markerEntries(m_dir->filePath(QStringLiteral("progs")), 3);
    const QString other = m_dir->writeTab(QStringLiteral("Other"), stored);
    writeMainIni(IniStore::mainIniPath(), {{QStringLiteral("Alpha"), other}, {QStringLiteral("Beta"), QString()}});
    const QString alpha = m_dir->filePath(QStringLiteral("Alpha.ini"));
    openWindow();
    QCOMPARE(currentNames(*m_window), (QStringList{"M1", "M2", "M3"}));

    start(0);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(programOf(stored.at(0))).size(), 1, StartTimeout);

    // "Bearbeiten" moves M1 to the end.
    QVERIFY(editEntry(*m_window, 0, 3));
    QCOMPARE(IniStore::entryValues(other), (QStringList{stored.at(1), stored.at(2), stored.at(0)}));
    QCOMPARE(currentNames(*m_window), (QStringList{"M2", "M3", "M1"}));

    // Delete, and its undo.
    QVERIFY(selectIcon(*m_window, 0));
    removeSelected(*m_window);
    QCOMPARE(IniStore::entryValues(other), (QStringList{stored.at(2), stored.at(0)}));
    undoByKey();
    QCOMPARE(IniStore::entryValues(other), (QStringList{stored.at(1), stored.at(2), stored.at(0)}));
    QCOMPARE(currentNames(*m_window), (QStringList{"M2", "M3", "M1"}));
    QVERIFY(!QFileInfo::exists(alpha));

    // Renamed, the tab keeps its file.
    m_answerer->enterText(QStringLiteral("Gamma"));
    tabFlow(*m_window)->renameCurrentTab();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Gamma", "Beta"}));
    QCOMPARE(IniStore::tab(IniStore::mainIniPath(), QStringLiteral("Gamma"))->file, other);
    QCOMPARE(currentNames(*m_window), (QStringList{"M2", "M3", "M1"}));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Gamma.ini"))));

    // Closed, its backup holds Other.ini; undone, Other.ini is back.
    const QByteArray before = WorkDirFixture::readFile(other);
    emit tabs(*m_window)->tabCloseRequested(0);
    QVERIFY(!QFileInfo::exists(other));
    QCOMPARE(tabTitles(*m_window), QStringList{"Beta"});
    const QStringList backups = QDir(m_dir->filePath(QStringLiteral("Sicherungen")))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(WorkDirFixture::readFile(
                 m_dir->filePath(QStringLiteral("Sicherungen/%1/Other.ini").arg(backups.first()))),
             before);
    undoByKey();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Gamma", "Beta"}));
    QCOMPARE(WorkDirFixture::readFile(other), before);
    QCOMPARE(IniStore::tab(IniStore::mainIniPath(), QStringLiteral("Gamma"))->file, other);
    tabs(*m_window)->setCurrentIndex(0);
    QCOMPARE(currentNames(*m_window), (QStringList{"M2", "M3", "M1"}));
    QVERIFY(!QFileInfo::exists(alpha));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Gamma.ini"))));
    QVERIFY(m_answerer->seen().size() == 1); // the rename prompt
}

// One team tab on a share, named by Path: shown, its entries start, its
// file is never written: a drop and Delete are refused with where the file
// is; closing it and its undo change main.ini only.
void TestTabFiles::tabFileKeptElsewhere()
{
    QTemporaryDir share;
    QVERIFY(share.isValid());
    const QString team = share.filePath(QStringLiteral("Team.ini"));
    const QStringList stored = markerEntries(share.filePath(QStringLiteral("progs")), 2, QStringLiteral("T"));
    writeTabFile(team, stored);
    const QByteArray teamBytes = WorkDirFixture::readFile(team);
    const QDateTime teamTime = QFileInfo(team).lastModified();
    writeMainIni(IniStore::mainIniPath(), {{QStringLiteral("Tools"), QString()}, {QStringLiteral("Team"), team}});
    openWindow();
    tabs(*m_window)->setCurrentIndex(1);
    QCOMPARE(currentNames(*m_window), (QStringList{"T1", "T2"}));
    QVERIFY(tabs(*m_window)->tabToolTip(1).contains(QDir::toNativeSeparators(team)));
    QVERIFY(tabs(*m_window)->tabToolTip(0).isEmpty());

    start(1);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(programOf(stored.at(1))).size(), 1, StartTimeout);

    const QStringList refused = m_answerer->boxesOf(
        [this] { entryFlow(*m_window)->addDropped(m_dir->touch(QStringLiteral("progs/neu.exe"))); });
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(QDir::toNativeSeparators(team)), qPrintable(refused.first()));
    QVERIFY(selectIcon(*m_window, 0));
    QCOMPARE(m_answerer->boxesOf([this] { removeSelected(*m_window); }), refused);
    QCOMPARE(currentNames(*m_window), (QStringList{"T1", "T2"}));

    emit tabs(*m_window)->tabCloseRequested(1);
    QCOMPARE(tabTitles(*m_window), QStringList{"Tools"});
    QCOMPARE(IniStore::tabNames(IniStore::mainIniPath()), QStringList{"Tools"});
    undoByKey();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Tools", "Team"}));
    QCOMPARE(IniStore::tab(IniStore::mainIniPath(), QStringLiteral("Team"))->file, team);
    QCOMPARE(currentNames(*m_window), (QStringList{"T1", "T2"}));

    // Renamed, it is still that file.
    tabs(*m_window)->setCurrentIndex(1);
    m_answerer->enterText(QStringLiteral("Gruppe"));
    tabFlow(*m_window)->renameCurrentTab();
    QCOMPARE(tabTitles(*m_window), (QStringList{"Tools", "Gruppe"}));
    QCOMPARE(IniStore::tab(IniStore::mainIniPath(), QStringLiteral("Gruppe"))->file, team);
    QCOMPARE(currentNames(*m_window), (QStringList{"T1", "T2"}));

    QCOMPARE(WorkDirFixture::readFile(team), teamBytes);
    QCOMPARE(QFileInfo(team).lastModified(), teamTime);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Team.ini"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Gruppe.ini"))));
}

QTEST_MAIN(TestTabFiles)
#include "tst_tabfiles.moc"
