#include "dragsender.h"
#include "hangwatchdog.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "scratchvolume.h"
#include "windowdriver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListView>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// What a file is, without opening anything that is no regular file: its
// kind, link target, size and, for regular files, a hash of its bytes.
QString describe(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("absent");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device %1,%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    return QStringLiteral("file %1 ").arg(st.st_size)
        + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

// Everything below `root` but the working directory, described as above.
QMap<QString, QString> fingerprint(const QString &root, const QString &skip)
{
    QMap<QString, QString> prints;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == skip || path.startsWith(skip + QLatin1Char('/')))
            continue;
        prints.insert(path, describe(path));
    }
    return prints;
}

QByteArray tabText(const QStringList &names, const QStringList &paths)
{
    QByteArray text = "[Tab]\n";
    for (int i = 0; i < names.size(); ++i)
        text += IniStore::entryKey(i + 1).toUtf8() + '=' + names.at(i).toUtf8() + '|' + paths.at(i).toUtf8() + "||\n";
    return text;
}

int rows(const MainWindow &window, int index)
{
    return WindowDriver::shownNames(window, index).size();
}

} // namespace

// The real window over a working directory that holds odd things where its
// files belong, or files edited by hand. Whatever they are, the window
// starts, tells the user, and changes nothing outside its folder: the
// working directory is two levels down in the test's folder, and everything
// else in that folder is compared before and after.
class TestHostileFiles : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void startsWithOddFiles_data();
    void startsWithOddFiles();
    void refusesWritesItCannotKeep_data();
    void refusesWritesItCannotKeep();
    void readOnlyFolderFirstStart();
    void fullDisk();

private:
    // Puts the files of one case in place; returns false to skip it.
    bool prepare(const QString &setup);
    QString wd(const QString &name) const { return m_wd + QLatin1Char('/') + name; }
    static QString makeFile(const QString &path, const QByteArray &content = QByteArray("x"));
    QString outside(const QString &name) const { return m_root + QLatin1Char('/') + name; }
    void startWindow();
    // Starts the window and closes the box it may show at start, tested above.
    void startWindowPastItsBox();
    // Runs `action` with one Ok queued for the box it leads to and returns
    // the texts of the boxes that appeared.
    QStringList boxesOf(const std::function<void()> &action);

    QString m_root;
    QString m_wd;
    QString m_program; // an existing program outside the folder
    QStringList m_pipes;
    QString m_odd;     // the odd thing in the folder, compared before and after
    std::unique_ptr<MainWindow> m_window;
};

QString TestHostileFiles::makeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void TestHostileFiles::init()
{
    LauncherTestCase::init();
    m_root = QDir::currentPath();
    m_wd = outside(QStringLiteral("a/wd"));
    QVERIFY(QDir().mkpath(m_wd));
    QVERIFY(QDir::setCurrent(m_wd));
    IniStore::setWorkingDirectory(m_wd);
    m_program = makeFile(outside(QStringLiteral("prog.exe")));
    QVERIFY(QDir().mkpath(outside(QStringLiteral("elsewhere"))));
    m_pipes.clear();
    m_odd.clear();
}

void TestHostileFiles::cleanup()
{
    m_window.reset();
    QDir::setCurrent(m_root);
    LauncherTestCase::cleanup();
}

bool TestHostileFiles::prepare(const QString &setup)
{
    const auto makePipe = [this](const QString &path) {
        m_pipes << path;
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    const auto twoTabs = [this] {
        m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
        m_dir->touch(QStringLiteral("B.ini"), tabText({QStringLiteral("Prog")}, {m_program}));
    };

    if (setup == "main.ini is a pipe") {
        m_odd = wd("main.ini");
        return makePipe(m_odd);
    }
    if (setup == "main.ini links to a device") {
        // A device node of the test's own: a fault must never replace one of the system's.
        const QString device = outside(QStringLiteral("elsewhere/null"));
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return false;
        m_odd = wd("main.ini");
        return QFile::link(device, m_odd);
    }
    if (setup == "main.ini links to nowhere") {
        m_odd = wd("main.ini");
        return QFile::link(outside(QStringLiteral("elsewhere/new.ini")), m_odd);
    }
    if (setup == "lock beside main.ini is a pipe") {
        m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
        m_odd = wd("main.ini.lock");
        return makePipe(m_odd);
    }
    if (setup == "tab file is a pipe") {
        twoTabs();
        m_odd = wd("A.ini");
        return makePipe(m_odd);
    }
    if (setup == "tab file is a folder") {
        twoTabs();
        m_odd = wd("A.ini");
        return QDir().mkdir(m_odd);
    }
    if (setup == "tab file links to a pipe outside") {
        twoTabs();
        m_odd = wd("A.ini");
        return makePipe(outside(QStringLiteral("elsewhere/pipe"))) && QFile::link(outside(QStringLiteral("elsewhere/pipe")), m_odd);
    }
    if (setup == "tab name ../../x") {
        // Its file would be the x.ini two folders up, which names a program
        // that is gone: neither pruning nor a drop may touch it.
        m_dir->writeMainIni({QStringLiteral("Gut"), QStringLiteral("../../x")});
        makeFile(outside(QStringLiteral("x.ini")), tabText({QStringLiteral("Weg")}, {outside(QStringLiteral("weg.exe"))}));
        m_dir->touch(QStringLiteral("Gut.ini"), tabText({QStringLiteral("Prog")}, {m_program}));
        return true;
    }
    if (setup == "Path names a file outside") {
        m_dir->writeMainIni({QStringLiteral("A")});
        QSettings(IniStore::mainIniPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("Path/A"), outside(QStringLiteral("elsewhere/A.ini")));
        makeFile(outside(QStringLiteral("elsewhere/A.ini")),
                     tabText({QStringLiteral("Weg"), QStringLiteral("Prog")}, {outside(QStringLiteral("weg.exe")), m_program}));
        return true;
    }
    if (setup == "tab keys 1 2 10") {
        QByteArray text = "[TabControl]\n10=C\n2=B\n1=A\n[Path]\n";
        for (const char *name : {"A", "B", "C"})
            text += QByteArray(name) + '=' + IniStore::tabFilePath(QLatin1String(name)).toUtf8() + '\n';
        m_dir->touch(QStringLiteral("main.ini"), text);
        return true;
    }
    if (setup == "UTF-8 typed by hand") {
        QDir().mkpath(wd(QStringLiteral("Bürotools")));
        const QString program = m_dir->touch(QStringLiteral("Bürotools/app.exe"));
        m_dir->touch(QStringLiteral("main.ini"), "[TabControl]\n01=B\xc3\xbcro\n[Path]\nB\xc3\xbcro="
                                                     + IniStore::tabFilePath(QStringLiteral("Büro")).toUtf8() + "\n");
        m_dir->touch(QStringLiteral("Büro.ini"), tabText({QStringLiteral("Bürotools")}, {program}));
        return true;
    }
    if (setup == "120 entries, one program gone") {
        m_dir->writeMainIni({QStringLiteral("T")});
        QByteArray text = "[Tab]\n";
        for (int i = 1; i <= 120; ++i) {
            // Pruning looks at the 50 entries a tab shows.
            const QString program = i == 37 ? outside(QStringLiteral("weg.exe")) : m_program;
            text += QByteArray::number(i).rightJustified(2, '0') + "=E" + QByteArray::number(i) + '|'
                + program.toUtf8() + "||\n";
        }
        m_dir->touch(QStringLiteral("T.ini"), text);
        return true;
    }
    if (setup == "two Path keys name one file") {
        m_dir->writeMainIni({QStringLiteral("A"), QStringLiteral("B")});
        QSettings(IniStore::mainIniPath(), QSettings::IniFormat).setValue(QStringLiteral("Path/B"), wd(QStringLiteral("./A.ini")));
        QStringList names;
        QStringList paths;
        for (int i = 1; i <= 10; ++i) {
            names << QStringLiteral("E%1").arg(i);
            paths << (i % 2 ? m_program : outside(QStringLiteral("weg.exe")));
        }
        m_dir->touch(QStringLiteral("A.ini"), tabText(names, paths));
        return true;
    }
    return false;
}

void TestHostileFiles::startWindow()
{
    // A pipe opened by mistake would block right here.
    HangWatchdog watchdog(20, m_pipes);
    m_window = std::make_unique<MainWindow>();
    QVERIFY2(!watchdog.fired(), "the window waited on a pipe");
}

void TestHostileFiles::startWindowPastItsBox()
{
    m_answerer->pressBox(QMessageBox::Ok);
    startWindow();
    QTest::qWait(300);
    m_answerer->withdrawAnswers();
}

QStringList TestHostileFiles::boxesOf(const std::function<void()> &action)
{
    const int before = m_answerer->boxTexts().size();
    m_answerer->pressBox(QMessageBox::Ok);
    action();
    // What the file layer met is told once the operation has returned.
    // A box that never came shows in the texts the caller compares.
    if (!QTest::qWaitFor([this] { return m_answerer->pending() == 0; }, 10000))
        qWarning("a queued answer was not used");
    return m_answerer->boxTexts().mid(before);
}

void TestHostileFiles::startsWithOddFiles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("titles"); // empty: the twelve default tabs
    QTest::addColumn<QList<int>>("rows");    // entries shown per tab, as far as given
    QTest::addColumn<QString>("told");       // part of the box at start, empty for none

    const QString notRegular = QStringLiteral("ist keine gewöhnliche Datei und wird weder gelesen noch geschrieben");
    QTest::newRow("main.ini is a pipe") << "main.ini is a pipe" << QStringList() << QList<int>{0}
                                        << "main.ini“ " + notRegular;
    QTest::newRow("main.ini links to a device") << "main.ini links to a device" << QStringList() << QList<int>{0}
                                                << "main.ini“ " + notRegular;
    QTest::newRow("main.ini links to nowhere") << "main.ini links to nowhere" << QStringList() << QList<int>{0}
                                               << "main.ini“ " + notRegular;
    QTest::newRow("lock beside main.ini is a pipe: reading needs no lock")
        << "lock beside main.ini is a pipe" << QStringList{"A", "B"} << QList<int>{0, 0} << QString();
    QTest::newRow("tab file is a pipe") << "tab file is a pipe" << QStringList{"A", "B"} << QList<int>{0, 1}
                                        << "A.ini“ " + notRegular;
    QTest::newRow("tab file is a folder") << "tab file is a folder" << QStringList{"A", "B"} << QList<int>{0, 1}
                                          << "A.ini“ " + notRegular;
    QTest::newRow("tab file links to a pipe outside") << "tab file links to a pipe outside" << QStringList{"A", "B"}
                                                      << QList<int>{0, 1} << "A.ini“ " + notRegular;
    QTest::newRow("tab name ../../x") << "tab name ../../x" << QStringList{"Gut", "../../x"} << QList<int>{1, 0}
                                      << "Der Tab „../../x“ aus main.ini hat einen Namen, der nicht als Dateiname taugt";
    // Read where it is, but not pruned: it lies outside the folder.
    QTest::newRow("Path names a file outside") << "Path names a file outside" << QStringList{"A"} << QList<int>{2}
                                               << QString();
    QTest::newRow("tab keys 1 2 10") << "tab keys 1 2 10" << QStringList{"A", "B", "C"} << QList<int>{0, 0, 0}
                                     << QString();
    QTest::newRow("UTF-8 typed by hand") << "UTF-8 typed by hand" << QStringList{"Büro"} << QList<int>{1} << QString();
    // The first 50 are shown, and the user hears about the others; the
    // gone one is pruned after the tab was read.
    QTest::newRow("120 entries, one program gone") << "120 entries, one program gone" << QStringList{"T"}
                                                   << QList<int>{50}
                                                   << "enthält 120 Einträge; angezeigt werden nur die ersten 50";
    QTest::newRow("two Path keys name one file") << "two Path keys name one file" << QStringList{"A", "B"}
                                                 << QList<int>{5, 5} << QString();
}

void TestHostileFiles::startsWithOddFiles()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, rows);
    QFETCH(QString, told);
    if (!prepare(setup))
        QSKIP("this case needs root (a device node of its own)");
    const QMap<QString, QString> outsideBefore = fingerprint(m_root, m_wd);
    const QString oddBefore = describe(m_odd);

    QStringList boxes;
    if (told.isEmpty()) {
        startWindow();
        QTest::qWait(200); // a box would show now
    } else {
        boxes = boxesOf([this] { startWindow(); });
    }

    QCOMPARE(WindowDriver::tabTitles(*m_window), titles.isEmpty() ? IniStore::defaultTabNames() : titles);
    // Entries whose program is gone leave when their program has answered.
    for (int i = 0; i < rows.size(); ++i)
        QTRY_COMPARE(::rows(*m_window, i), rows.at(i));
    if (!told.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(told), qPrintable(boxes.first()));
    }
    QCOMPARE(describe(m_odd), oddBefore);
    QCOMPARE(fingerprint(m_root, m_wd), outsideBefore);

    if (setup == "UTF-8 typed by hand")
        QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList{QStringLiteral("Bürotools")});
    if (setup == "120 entries, one program gone") {
        QStringList expected;
        for (int i = 1; i <= 120; ++i) {
            if (i != 37)
                expected << QStringLiteral("E%1").arg(i);
        }
        QTRY_COMPARE(WindowDriver::shownNames(*m_window, 0), expected.mid(0, 50));
        QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("T"))).size(), 119);
        // Told once, when the tab was read.
        QTest::qWait(200);
        QCOMPARE(m_answerer->boxTexts().size(), 1);
    }
    if (setup == "two Path keys name one file")
        QCOMPARE(WindowDriver::shownNames(*m_window, 0), (QStringList{"E1", "E3", "E5", "E7", "E9"}));
}

void TestHostileFiles::refusesWritesItCannotKeep_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("told");      // parts of the box the action leads to
    QTest::addColumn<QStringList>("titlesAfter");

    QTest::newRow("drop onto a tab whose file is a pipe")
        << "tab file is a pipe" << "drop on 0"
        << QStringList{"Der Tab „A“ kann nicht verändert werden, weil seine Datei", "A.ini“ nicht gelesen werden kann"}
        << QStringList{"A", "B"};
    QTest::newRow("drop onto the tab ../../x")
        << "tab name ../../x" << "drop on 1"
        << QStringList{"Der Tab „../../x“ kann nicht verändert werden, weil sein Name nicht als Dateiname taugt"}
        << QStringList{"Gut", "../../x"};
    QTest::newRow("closing the tab ../../x forgets it, deletes nothing")
        << "tab name ../../x" << "close 1" << QStringList() << QStringList{"Gut"};
    QTest::newRow("closing a tab of main.ini with keys 1 2 10")
        << "tab keys 1 2 10" << "close 1" << QStringList() << QStringList{"A", "C"};
    QTest::newRow("a new tab while the lock beside main.ini is a pipe")
        << "lock beside main.ini is a pipe" << "add tab"
        << QStringList{"main.ini.lock“ ist keine gewöhnliche Datei", "main.ini“ konnte nicht gespeichert werden"}
        << QStringList{"A", "B"};
    QTest::newRow("closing the window while main.ini links to a device")
        << "main.ini links to a device" << "quit" << QStringList{"main.ini“ konnte nicht gespeichert werden"}
        << QStringList();
}

// What cannot be stored is not shown as stored: the user is told, the window
// shows what the files hold, and the odd thing is left as it was.
void TestHostileFiles::refusesWritesItCannotKeep()
{
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QStringList, told);
    QFETCH(QStringList, titlesAfter);
    if (!prepare(setup))
        QSKIP("this case needs root (a device node of its own)");
    startWindowPastItsBox();
    const QMap<QString, QString> outsideBefore = fingerprint(m_root, m_wd);
    const QString oddBefore = describe(m_odd);
    const int index = action.section(' ', -1).toInt();

    const std::function<void()> act = [&] {
        HangWatchdog watchdog(20, m_pipes);
        if (action.startsWith("drop")) {
            WindowDriver::tabs(*m_window)->setCurrentIndex(index);
            DragSender::drop(*m_window, DragSender::fileDrop({m_program}));
        } else if (action.startsWith("close")) {
            WindowDriver::tabs(*m_window)->closeTab(index);
        } else if (action == "add tab") {
            WindowDriver::tabs(*m_window)->addTab();
        } else {
            m_window->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
            m_window->close();
        }
        QVERIFY2(!watchdog.fired(), "the window waited on a pipe");
    };
    if (action == "add tab")
        m_answerer->enterText(QStringLiteral("Neu"));
    if (told.isEmpty()) {
        act();
        QTest::qWait(200);
    } else {
        const QStringList boxes = boxesOf(act);
        QCOMPARE(boxes.size(), 1);
        for (const QString &part : told)
            QVERIFY2(boxes.first().contains(part), qPrintable(boxes.first()));
    }

    QCOMPARE(describe(m_odd), oddBefore);
    QCOMPARE(fingerprint(m_root, m_wd), outsideBefore);
    if (action == "quit")
        return;
    QCOMPARE(WindowDriver::tabTitles(*m_window), titlesAfter);
    if (action.startsWith("drop"))
        QCOMPARE(::rows(*m_window, index), 0);
    // The next start shows the same.
    m_window.reset();
    startWindowPastItsBox();
    QCOMPARE(WindowDriver::tabTitles(*m_window), titlesAfter);
}

void TestHostileFiles::readOnlyFolderFirstStart()
{
    ScratchVolume volume(outside(QStringLiteral("ro")), 64 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + volume.error()));
    QVERIFY(volume.makeReadOnly());
    QVERIFY(QDir::setCurrent(volume.path()));
    IniStore::setWorkingDirectory(volume.path());
    const auto back = qScopeGuard([this] {
        QDir::setCurrent(m_wd);
        IniStore::setWorkingDirectory(m_wd);
    });

    const QStringList atStart = boxesOf([this] { startWindow(); });
    QCOMPARE(WindowDriver::tabTitles(*m_window), IniStore::defaultTabNames());
    QCOMPARE(atStart.size(), 1);
    QVERIFY2(atStart.first().contains(QStringLiteral("main.ini“ konnte nicht gespeichert werden. Die zwölf "
                                                     "Standard-Tabs werden angezeigt, können aber nicht behalten werden.")),
             qPrintable(atStart.first()));

    // A drop shows nothing that was not stored.
    const QStringList afterDrop = boxesOf([this] { DragSender::drop(*m_window, DragSender::fileDrop({m_program})); });
    QCOMPARE(afterDrop.size(), 1);
    QVERIFY2(afterDrop.first().contains(QStringLiteral("Internet.ini“ konnte nicht gespeichert werden")),
             qPrintable(afterDrop.first()));
    QCOMPARE(rows(*m_window, 0), 0);
    QVERIFY(QDir(volume.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestHostileFiles::fullDisk()
{
    ScratchVolume volume(outside(QStringLiteral("vol")), 64 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(QStringLiteral("no full disk: ") + volume.error()));
    QVERIFY(QDir::setCurrent(volume.path()));
    IniStore::setWorkingDirectory(volume.path());
    const auto back = qScopeGuard([this] {
        QDir::setCurrent(m_wd);
        IniStore::setWorkingDirectory(m_wd);
    });
    m_dir->writeMainIni({QStringLiteral("A")});
    m_dir->touch(QStringLiteral("A.ini"), tabText({QStringLiteral("Prog")}, {m_program}));
    startWindow();
    QTest::qWait(200);
    QVERIFY(volume.fill());
    const QByteArray tabBefore = WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("A")));
    const QByteArray mainBefore = WorkDirFixture::readFile(IniStore::mainIniPath());

    // A long name, so that the entry cannot fit in what the last block left.
    const QString longProgram = makeFile(outside(QString(200, QLatin1Char('l')) + QStringLiteral(".exe")));
    const QStringList afterDrop = boxesOf([&] { DragSender::drop(*m_window, DragSender::fileDrop({longProgram})); });
    QCOMPARE(afterDrop.size(), 1);
    QVERIFY2(afterDrop.first().contains(QStringLiteral("A.ini“ konnte nicht gespeichert werden")),
             qPrintable(afterDrop.first()));
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList{QStringLiteral("Prog")});

    m_answerer->enterText(QStringLiteral("Neu"));
    const QStringList afterAdd = boxesOf([this] { WindowDriver::tabs(*m_window)->addTab(); });
    QCOMPARE(afterAdd.size(), 1);
    QVERIFY2(afterAdd.first().contains(QStringLiteral("main.ini“ konnte nicht gespeichert werden")),
             qPrintable(afterAdd.first()));
    QCOMPARE(WindowDriver::tabTitles(*m_window), QStringList{QStringLiteral("A")});

    QCOMPARE(WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("A"))), tabBefore);
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), mainBefore);
    m_window.reset();
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
