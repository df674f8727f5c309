#include "dragsender.h"
#include "tabflow.h"
#include "hangwatchdog.h"
#include "inicodec.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "oddentries.h"
#include "scratchvolume.h"
#include "windowdriver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListView>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// One thing a case puts in place before the window starts. `where` is a
// path in the test's folder; "wd/…" lies in the working directory, two
// levels down. In `content`, {wd} and {root} stand for those folders,
// {prog} for a program that exists outside the working directory, {gone}
// for one that does not, and {native:path} for a path in the test's folder
// written with the system's own separators, as a user types it.
struct Make
{
    enum class Kind {
        Text,       // a file holding `content` (UTF-8)
        Folder,
        Pipe,       // a named pipe, where opening it waits for a writer
        NullDevice, // a character device of the test's own, like the null device
        Link,       // a symbolic link to `content`
    };
    Kind kind;
    QString where;
    QString content;
};
using Makes = QList<Make>;

// The files the start-up pruning rewrites, with the entries each keeps;
// `where` as in Make.
using EntryCounts = QMap<QString, int>;

// What the user does in a window over odd files.
enum class Action {
    DropOn,   // drops an existing program on the tab at the index
    CloseTab, // closes the tab at the index
    AddTab,   // adds the tab "Neu"
    Quit,     // closes the window, which stores its size
};

Make text(const QString &where, const QString &content)
{
    return {Make::Kind::Text, where, content};
}

Make pipe(const QString &where)
{
    return {Make::Kind::Pipe, where, QString()};
}

Make link(const QString &where, const QString &target)
{
    return {Make::Kind::Link, where, target};
}

// main.ini listing `names` in order, each with its Path: `files` names
// the file of a tab, else it is the tab file in the working directory.
QString mainIni(const QStringList &names, const QMap<QString, QString> &files = {})
{
    QString order = QStringLiteral("[TabControl]\n");
    QString paths = QStringLiteral("[Path]\n");
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        order += IniStore::entryKey(i + 1) + QLatin1Char('=') + IniCodec::encodeValue(name) + QLatin1Char('\n');
        paths += IniCodec::encodeKey(name) + QLatin1Char('=')
            + files.value(name, QStringLiteral("{wd}/") + name + QStringLiteral(".ini")) + QLatin1Char('\n');
    }
    return order + paths;
}

// A tab file of entries "name|path||", keys 01, 02, …; `paths` may use the
// placeholders of Make.
QString tab(const QStringList &names, const QStringList &paths)
{
    QString content = QStringLiteral("[Tab]\n");
    for (int i = 0; i < names.size(); ++i)
        content += IniStore::entryKey(i + 1) + QLatin1Char('=') + names.at(i) + QLatin1Char('|') + paths.at(i)
            + QStringLiteral("||\n");
    return content;
}

QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The cases, each a list of what it puts in place.

Makes mainIniIsAPipe()
{
    return {pipe(QStringLiteral("wd/main.ini"))};
}

Makes mainIniLinksToADevice()
{
    // A device node of the test's own: a fault must never replace one of the system's.
    return {{Make::Kind::NullDevice, QStringLiteral("elsewhere/null"), QString()},
            link(QStringLiteral("wd/main.ini"), QStringLiteral("{root}/elsewhere/null"))};
}

Makes mainIniLinksToNowhere()
{
    return {link(QStringLiteral("wd/main.ini"), QStringLiteral("{root}/elsewhere/new.ini"))};
}

Makes lockOfMainIniIsAPipe()
{
    return {text(QStringLiteral("wd/main.ini"), mainIni({QStringLiteral("A"), QStringLiteral("B")})),
            pipe(QStringLiteral("wd/main.ini.lock"))};
}

// Tabs A and B, B with one entry; `tabFileOfA` stands in A's file.
Makes twoTabsWith(const Make &tabFileOfA)
{
    return {text(QStringLiteral("wd/main.ini"), mainIni({QStringLiteral("A"), QStringLiteral("B")})),
            text(QStringLiteral("wd/B.ini"), tab({QStringLiteral("Prog")}, {QStringLiteral("{prog}")})),
            tabFileOfA};
}

Makes tabFileLinksToAPipeOutside()
{
    Makes makes = twoTabsWith(link(QStringLiteral("wd/A.ini"), QStringLiteral("{root}/elsewhere/pipe")));
    makes.prepend(pipe(QStringLiteral("elsewhere/pipe")));
    return makes;
}

// Its file would be the x.ini two folders up, which names a program that
// is gone: neither pruning nor a drop may touch it.
Makes tabNameLeadingOut()
{
    return {text(QStringLiteral("wd/main.ini"),
                 mainIni({QStringLiteral("Gut"), QStringLiteral("../../x")},
                         {{QStringLiteral("../../x"), QStringLiteral("{wd}/../../x.ini")}})),
            text(QStringLiteral("x.ini"), tab({QStringLiteral("Weg")}, {QStringLiteral("{gone}")})),
            text(QStringLiteral("wd/Gut.ini"), tab({QStringLiteral("Prog")}, {QStringLiteral("{prog}")}))};
}

// Names Windows keeps for devices, or that lead out of the folder or to
// another drive's current folder.
const QStringList ReservedNames{QStringLiteral("CON"), QStringLiteral("NUL"), QStringLiteral("..\\x"),
                                QStringLiteral("a:b"), QStringLiteral("COM1.txt")};

Makes reservedTabNames()
{
    return {text(QStringLiteral("wd/main.ini"), mainIni(QStringList{QStringLiteral("Gut")} + ReservedNames)),
            text(QStringLiteral("wd/Gut.ini"), tab({QStringLiteral("Prog")}, {QStringLiteral("{prog}")}))};
}

Makes tabKeys1And2And10()
{
    return {text(QStringLiteral("wd/main.ini"),
                 QStringLiteral("[TabControl]\n10=C\n2=B\n1=A\n[Path]\nA={wd}/A.ini\nB={wd}/B.ini\nC={wd}/C.ini\n"))};
}

// What stands at `path`, without opening anything that is no regular file:
// its kind, where a link leads, or a file's size and a hash of its bytes.
QString describe(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    if (!info.exists())
        return QStringLiteral("absent");
    if (info.isDir())
        return QStringLiteral("folder");
    // A pipe or device: never opened.
    if (!info.isFile())
        return QStringLiteral("special");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    return QStringLiteral("file %1 ").arg(info.size())
        + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

int rows(const MainWindow &window, int index)
{
    return WindowDriver::shownNames(window, index).size();
}

} // namespace

Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Action)

// The real window over a working directory that holds odd things where its
// files belong, or files edited by hand. Whatever they are, the window
// starts, tells the user, and changes nothing but what the case says: the
// working directory is two levels down in the test's folder, and everything
// in that folder is compared before and after. A case that needs what this
// system cannot make (a pipe or device node in a folder, a link where Wine
// makes none) skips with the reason the system gives.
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
    // Puts everything in place; returns why it cannot be made here, or nothing.
    QString prepare(const Makes &makes);
    QString at(const QString &where) const;
    QString expand(const QString &content) const;
    static QString makeFile(const QString &path, const QByteArray &content = QByteArray("x"));
    // Everything in the test's folder, described as above, but `changing`
    // and what lies in it.
    QMap<QString, QString> fingerprint(const QStringList &changing = {}) const;
    void checkEntryCounts(const EntryCounts &counts);
    void startWindow();
    // Starts the window and closes the box it may show at start, tested above.
    void startWindowPastItsBox();

    QString m_root;
    QString m_wd;
    QString m_program; // an existing program outside the folder
    QStringList m_pipes;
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
    m_wd = at(QStringLiteral("wd"));
    QVERIFY(QDir().mkpath(m_wd));
    QVERIFY(QDir::setCurrent(m_wd));
    IniStore::setWorkingDirectory(m_wd);
    m_program = makeFile(at(QStringLiteral("prog.exe")));
    QVERIFY(QDir().mkpath(at(QStringLiteral("elsewhere"))));
    m_pipes.clear();
}

void TestHostileFiles::cleanup()
{
    m_window.reset();
    QDir::setCurrent(m_root);
    LauncherTestCase::cleanup();
}

QString TestHostileFiles::at(const QString &where) const
{
    if (where == QLatin1String("wd") || where.startsWith(QLatin1String("wd/")))
        return m_root + QStringLiteral("/a/") + where;
    return m_root + QLatin1Char('/') + where;
}

QString TestHostileFiles::expand(const QString &content) const
{
    QString expanded = content;
    static const QRegularExpression native(QStringLiteral("\\{native:([^}]*)\\}"));
    for (QRegularExpressionMatch match = native.match(expanded); match.hasMatch(); match = native.match(expanded))
        expanded.replace(match.capturedStart(), match.capturedLength(),
                         QDir::toNativeSeparators(at(match.captured(1))));
    expanded.replace(QLatin1String("{wd}"), m_wd);
    expanded.replace(QLatin1String("{root}"), m_root);
    expanded.replace(QLatin1String("{prog}"), m_program);
    expanded.replace(QLatin1String("{gone}"), at(QStringLiteral("weg.exe")));
    return expanded;
}

QString TestHostileFiles::prepare(const Makes &makes)
{
    for (const Make &make : makes) {
        const QString path = at(make.where);
        QDir().mkpath(QFileInfo(path).absolutePath());
        switch (make.kind) {
        case Make::Kind::Text:
            makeFile(path, expand(make.content).toUtf8());
            break;
        case Make::Kind::Folder:
            QDir().mkpath(path);
            break;
        case Make::Kind::Pipe:
            if (const QString why = OddEntries::unavailable(OddEntries::Kind::NamedPipe); !why.isEmpty())
                return why;
            if (!OddEntries::makeNamedPipe(path))
                return QStringLiteral("the pipe could not be made");
            m_pipes << path;
            break;
        case Make::Kind::NullDevice:
            if (const QString why = OddEntries::unavailable(OddEntries::Kind::DeviceNode); !why.isEmpty())
                return why;
            if (!OddEntries::makeNullDevice(path))
                return QStringLiteral("the device node could not be made");
            break;
        case Make::Kind::Link:
            if (const QString why = OddEntries::unavailable(OddEntries::Kind::SymbolicLink); !why.isEmpty())
                return why;
            if (!OddEntries::makeSymbolicLink(expand(make.content), path))
                return QStringLiteral("the link could not be made");
            break;
        }
    }
    return QString();
}

QMap<QString, QString> TestHostileFiles::fingerprint(const QStringList &changing) const
{
    QStringList skipped;
    for (const QString &where : changing)
        skipped << at(where);
    QMap<QString, QString> prints;
    QDirIterator it(m_root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool changing = std::any_of(skipped.cbegin(), skipped.cend(), [&path](const QString &skip) {
            return path == skip || path.startsWith(skip + QLatin1Char('/'));
        });
        if (!changing)
            prints.insert(path, describe(path));
    }
    return prints;
}

void TestHostileFiles::checkEntryCounts(const EntryCounts &counts)
{
    // Pruned once their programs have answered.
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        QTRY_COMPARE(IniStore::entryValues(at(count.key())).size(), count.value());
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

void TestHostileFiles::startsWithOddFiles_data()
{
    QTest::addColumn<Makes>("makes");
    QTest::addColumn<QStringList>("titles");      // empty: the twelve default tabs
    QTest::addColumn<QList<QStringList>>("names"); // shown per tab, as far as given
    QTest::addColumn<QStringList>("told");        // parts of the one box at start; none: no box
    QTest::addColumn<EntryCounts>("pruned");      // the only files the start may change

    const QString notRegular = QStringLiteral("ist keine gewöhnliche Datei und wird weder gelesen noch geschrieben");
    const QStringList twoTabs{QStringLiteral("A"), QStringLiteral("B")};
    const QList<QStringList> nothingShown{QStringList()};
    const QList<QStringList> onlyBShows{QStringList(), QStringList{QStringLiteral("Prog")}};

    QTest::newRow("main.ini is a pipe")
        << mainIniIsAPipe() << QStringList() << nothingShown << QStringList{"main.ini“ " + notRegular}
        << EntryCounts();
    QTest::newRow("main.ini links to a device")
        << mainIniLinksToADevice() << QStringList() << nothingShown << QStringList{"main.ini“ " + notRegular}
        << EntryCounts();
    QTest::newRow("main.ini links to nowhere")
        << mainIniLinksToNowhere() << QStringList() << nothingShown << QStringList{"main.ini“ " + notRegular}
        << EntryCounts();
    QTest::newRow("lock beside main.ini is a pipe: reading needs no lock")
        << lockOfMainIniIsAPipe() << twoTabs << QList<QStringList>{QStringList(), QStringList()} << QStringList()
        << EntryCounts();
    QTest::newRow("tab file is a pipe") << twoTabsWith(pipe(QStringLiteral("wd/A.ini"))) << twoTabs << onlyBShows
                                        << QStringList{"A.ini“ " + notRegular} << EntryCounts();
    QTest::newRow("tab file is a folder")
        << twoTabsWith({Make::Kind::Folder, QStringLiteral("wd/A.ini"), QString()}) << twoTabs << onlyBShows
        << QStringList{"A.ini“ " + notRegular} << EntryCounts();
    QTest::newRow("tab file links to a pipe outside") << tabFileLinksToAPipeOutside() << twoTabs << onlyBShows
                                                      << QStringList{"A.ini“ " + notRegular} << EntryCounts();
    QTest::newRow("tab name ../../x")
        << tabNameLeadingOut() << QStringList{"Gut", "../../x"}
        << QList<QStringList>{{QStringLiteral("Prog")}, QStringList()}
        << QStringList{"Der Tab „../../x“ aus main.ini hat einen Namen, der nicht als Dateiname taugt"}
        << EntryCounts();
    QStringList reservedTold;
    for (const QString &name : ReservedNames)
        reservedTold << QStringLiteral("Der Tab „%1“ aus main.ini hat einen Namen, der nicht als Dateiname taugt. Er "
                                       "wird ohne Einträge angezeigt und nie gespeichert.")
                            .arg(name);
    QTest::newRow("reserved and drive-relative tab names")
        << reservedTabNames() << QStringList{QStringLiteral("Gut")} + ReservedNames
        << QList<QStringList>{{QStringLiteral("Prog")}, {}, {}, {}, {}, {}} << reservedTold << EntryCounts();
    // Read where it is, but not pruned: it lies outside the folder. Like
    // every file a case does not name as pruned, it stays as it was.
    QTest::newRow("Path names a file outside")
        << Makes{text(QStringLiteral("wd/main.ini"),
                      mainIni({QStringLiteral("A")}, {{QStringLiteral("A"), QStringLiteral("{root}/elsewhere/A.ini")}})),
                 text(QStringLiteral("elsewhere/A.ini"),
                      tab({QStringLiteral("Weg"), QStringLiteral("Prog")}, {QStringLiteral("{gone}"), QStringLiteral("{prog}")}))}
        << QStringList{"A"} << QList<QStringList>{{QStringLiteral("Weg"), QStringLiteral("Prog")}} << QStringList()
        << EntryCounts();
    QTest::newRow("tab keys 1 2 10 typed by hand")
        << tabKeys1And2And10() << QStringList{"A", "B", "C"} << QList<QStringList>{{}, {}, {}} << QStringList()
        << EntryCounts();
    QTest::newRow("UTF-8 typed by hand")
        << Makes{text(QStringLiteral("wd/Bürotools/app.exe"), QStringLiteral("x")),
                 text(QStringLiteral("wd/main.ini"), QStringLiteral("[TabControl]\n01=Büro\n[Path]\nBüro={wd}/Büro.ini\n")),
                 text(QStringLiteral("wd/Büro.ini"), tab({QStringLiteral("Bürotools")}, {QStringLiteral("{wd}/Bürotools/app.exe")}))}
        << QStringList{"Büro"} << QList<QStringList>{{QStringLiteral("Bürotools")}} << QStringList()
        << EntryCounts();
    // Typed as Windows writes paths: "\t", "\n" and "\r" in it are no escapes.
    QTest::newRow("backslash path typed by hand")
        << Makes{text(QStringLiteral("tools/new/rtl/app.exe"), QStringLiteral("x")),
                 text(QStringLiteral("wd/main.ini"), mainIni({QStringLiteral("T")})),
                 text(QStringLiteral("wd/T.ini"), QStringLiteral("[Tab]\n1=App|{native:tools/new/rtl/app.exe}||\n"))}
        << QStringList{"T"} << QList<QStringList>{{QStringLiteral("App")}} << QStringList()
        << EntryCounts();
    // The first 50 are shown, and the user hears about the others; the gone
    // one is pruned after the tab was read. Pruning looks at the 50 entries
    // a tab shows.
    QStringList programs;
    for (int i = 1; i <= 120; ++i)
        programs << (i == 37 ? QStringLiteral("{gone}") : QStringLiteral("{prog}"));
    QStringList shown = numbered(QStringLiteral("E"), 1, 51);
    shown.removeAll(QStringLiteral("E37"));
    QTest::newRow("120 entries, one program gone")
        << Makes{text(QStringLiteral("wd/main.ini"), mainIni({QStringLiteral("T")})),
                 text(QStringLiteral("wd/T.ini"), tab(numbered(QStringLiteral("E"), 1, 120), programs))}
        << QStringList{"T"} << QList<QStringList>{shown}
        << QStringList{"enthält 120 Einträge; angezeigt werden nur die ersten 50"}
        << EntryCounts{{QStringLiteral("wd/T.ini"), 119}};
    QStringList everySecondGone;
    for (int i = 1; i <= 10; ++i)
        everySecondGone << (i % 2 ? QStringLiteral("{prog}") : QStringLiteral("{gone}"));
    const QStringList odd{QStringLiteral("E1"), QStringLiteral("E3"), QStringLiteral("E5"), QStringLiteral("E7"),
                          QStringLiteral("E9")};
    QTest::newRow("two Path keys name one file")
        << Makes{text(QStringLiteral("wd/main.ini"),
                      mainIni({QStringLiteral("A"), QStringLiteral("B")}, {{QStringLiteral("B"), QStringLiteral("{wd}/./A.ini")}})),
                 text(QStringLiteral("wd/A.ini"), tab(numbered(QStringLiteral("E"), 1, 10), everySecondGone))}
        << QStringList{"A", "B"} << QList<QStringList>{odd, odd} << QStringList()
        << EntryCounts{{QStringLiteral("wd/A.ini"), 5}};
}

void TestHostileFiles::startsWithOddFiles()
{
    QFETCH(Makes, makes);
    QFETCH(QStringList, titles);
    QFETCH(QList<QStringList>, names);
    QFETCH(QStringList, told);
    QFETCH(EntryCounts, pruned);
    if (const QString unavailable = prepare(makes); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    // What the start prunes is kept in a backup first.
    const QStringList changing
        = pruned.isEmpty() ? QStringList() : pruned.keys() + QStringList{QStringLiteral("wd/Sicherungen")};
    const QMap<QString, QString> before = fingerprint(changing);

    QStringList boxes;
    if (told.isEmpty()) {
        startWindow();
        QTest::qWait(200); // a box would show now
    } else {
        boxes = m_answerer->boxesOf([this] { startWindow(); });
    }

    QCOMPARE(WindowDriver::tabTitles(*m_window), titles.isEmpty() ? IniStore::defaultTabNames() : titles);
    // Entries whose program is gone leave when their program has answered.
    for (int i = 0; i < names.size(); ++i)
        QTRY_COMPARE(WindowDriver::shownNames(*m_window, i), names.at(i));
    checkEntryCounts(pruned);
    if (!told.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        for (const QString &part : qAsConst(told))
            QVERIFY2(boxes.first().contains(part), qPrintable(boxes.first()));
    }
    // Told once, at start, if at all.
    QTest::qWait(200);
    QCOMPARE(m_answerer->boxTexts().size(), boxes.size());
    QCOMPARE(fingerprint(changing), before);
}

void TestHostileFiles::refusesWritesItCannotKeep_data()
{
    QTest::addColumn<Makes>("makes");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("index");            // of the tab dropped on or closed
    QTest::addColumn<QStringList>("told");     // parts of the box the action leads to; none: no box
    QTest::addColumn<QStringList>("titlesAfter");
    QTest::addColumn<QStringList>("changing"); // the only files (and folders) the action may change

    // Closing a tab rewrites main.ini and makes a backup for its undo.
    const QStringList closingChanges{QStringLiteral("wd/main.ini"), QStringLiteral("wd/Sicherungen")};
    QTest::newRow("drop onto a tab whose file is a pipe")
        << twoTabsWith(pipe(QStringLiteral("wd/A.ini"))) << Action::DropOn << 0
        << QStringList{"Der Tab „A“ kann nicht verändert werden, weil seine Datei", "A.ini“ nicht gelesen werden kann"}
        << QStringList{"A", "B"} << QStringList();
    QTest::newRow("drop onto the tab ../../x")
        << tabNameLeadingOut() << Action::DropOn << 1
        << QStringList{"Der Tab „../../x“ kann nicht verändert werden, weil sein Name nicht als Dateiname taugt"}
        << QStringList{"Gut", "../../x"} << QStringList();
    QTest::newRow("closing the tab ../../x forgets it, deletes nothing")
        << tabNameLeadingOut() << Action::CloseTab << 1 << QStringList() << QStringList{"Gut"} << closingChanges;
    QTest::newRow("drop onto the tab CON")
        << reservedTabNames() << Action::DropOn << 1
        << QStringList{"Der Tab „CON“ kann nicht verändert werden, weil sein Name nicht als Dateiname taugt"}
        << QStringList{QStringLiteral("Gut")} + ReservedNames << QStringList();
    QStringList withoutNul = QStringList{QStringLiteral("Gut")} + ReservedNames;
    withoutNul.removeAll(QStringLiteral("NUL"));
    QTest::newRow("closing the tab NUL forgets it, deletes nothing")
        << reservedTabNames() << Action::CloseTab << 2 << QStringList() << withoutNul << closingChanges;
    QTest::newRow("closing a tab of main.ini with keys 1 2 10")
        << tabKeys1And2And10() << Action::CloseTab << 1 << QStringList() << QStringList{"A", "C"} << closingChanges;
    QTest::newRow("a new tab while the lock beside main.ini is a pipe")
        << lockOfMainIniIsAPipe() << Action::AddTab << 0
        << QStringList{"main.ini.lock“ ist keine gewöhnliche Datei", "main.ini“ konnte nicht gespeichert werden"}
        << QStringList{"A", "B"} << QStringList();
    QTest::newRow("closing the window while main.ini links to a device")
        << mainIniLinksToADevice() << Action::Quit << 0 << QStringList{"main.ini“ konnte nicht gespeichert werden"}
        << QStringList() << QStringList();
}

// What cannot be stored is not shown as stored: the user is told, the window
// shows what the files hold, and the odd thing is left as it was.
void TestHostileFiles::refusesWritesItCannotKeep()
{
    QFETCH(Makes, makes);
    QFETCH(Action, action);
    QFETCH(int, index);
    QFETCH(QStringList, told);
    QFETCH(QStringList, titlesAfter);
    QFETCH(QStringList, changing);
    if (const QString unavailable = prepare(makes); !unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    startWindowPastItsBox();
    const QMap<QString, QString> before = fingerprint(changing);

    const std::function<void()> act = [&] {
        HangWatchdog watchdog(20, m_pipes);
        switch (action) {
        case Action::DropOn:
            WindowDriver::tabs(*m_window)->setCurrentIndex(index);
            DragSender::drop(*m_window, DragSender::fileDrop({m_program}));
            break;
        case Action::CloseTab:
            WindowDriver::tabFlow(*m_window)->closeTab(index);
            break;
        case Action::AddTab:
            WindowDriver::tabFlow(*m_window)->addTab();
            break;
        case Action::Quit:
            m_window->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
            m_window->close();
            break;
        }
        QVERIFY2(!watchdog.fired(), "the window waited on a pipe");
    };
    if (action == Action::AddTab)
        m_answerer->enterText(QStringLiteral("Neu"));
    if (told.isEmpty()) {
        act();
        QTest::qWait(200);
    } else {
        const QStringList boxes = m_answerer->boxesOf(act);
        QCOMPARE(boxes.size(), 1);
        for (const QString &part : told)
            QVERIFY2(boxes.first().contains(part), qPrintable(boxes.first()));
    }

    QCOMPARE(fingerprint(changing), before);
    if (action == Action::Quit)
        return;
    QCOMPARE(WindowDriver::tabTitles(*m_window), titlesAfter);
    if (action == Action::DropOn)
        QCOMPARE(::rows(*m_window, index), 0);
    // The next start shows the same.
    m_window.reset();
    startWindowPastItsBox();
    QCOMPARE(WindowDriver::tabTitles(*m_window), titlesAfter);
}

void TestHostileFiles::readOnlyFolderFirstStart()
{
    ScratchVolume volume(at(QStringLiteral("ro")), 64 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + volume.error()));
    QVERIFY(volume.makeReadOnly());
    QVERIFY(QDir::setCurrent(volume.path()));
    IniStore::setWorkingDirectory(volume.path());
    const auto back = qScopeGuard([this] {
        QDir::setCurrent(m_wd);
        IniStore::setWorkingDirectory(m_wd);
    });

    const QStringList atStart = m_answerer->boxesOf([this] { startWindow(); });
    QCOMPARE(WindowDriver::tabTitles(*m_window), IniStore::defaultTabNames());
    QCOMPARE(atStart.size(), 1);
    QVERIFY2(atStart.first().contains(QStringLiteral("main.ini“ konnte nicht gespeichert werden. Die zwölf "
                                                     "Standard-Tabs werden angezeigt, können aber nicht behalten werden.")),
             qPrintable(atStart.first()));

    // A drop shows nothing that was not stored.
    const QStringList afterDrop
        = m_answerer->boxesOf([this] { DragSender::drop(*m_window, DragSender::fileDrop({m_program})); });
    QCOMPARE(afterDrop.size(), 1);
    QVERIFY2(afterDrop.first().contains(QStringLiteral("Internet.ini“ konnte nicht gespeichert werden")),
             qPrintable(afterDrop.first()));
    QCOMPARE(rows(*m_window, 0), 0);
    QVERIFY(QDir(volume.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestHostileFiles::fullDisk()
{
    ScratchVolume volume(at(QStringLiteral("vol")), 64 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(QStringLiteral("no full disk: ") + volume.error()));
    QVERIFY(QDir::setCurrent(volume.path()));
    IniStore::setWorkingDirectory(volume.path());
    const auto back = qScopeGuard([this] {
        QDir::setCurrent(m_wd);
        IniStore::setWorkingDirectory(m_wd);
    });
    m_dir->writeMainIni({QStringLiteral("A")});
    makeFile(IniStore::tabFilePath(QStringLiteral("A")), expand(tab({QStringLiteral("Prog")}, {QStringLiteral("{prog}")})).toUtf8());
    startWindow();
    QTest::qWait(200);
    QVERIFY(volume.fill());
    const QByteArray tabBefore = WorkDirFixture::readFile(IniStore::tabFilePath(QStringLiteral("A")));
    const QByteArray mainBefore = WorkDirFixture::readFile(IniStore::mainIniPath());

    // A long name, so that the entry cannot fit in what the last block left.
    const QString longProgram = makeFile(at(QString(200, QLatin1Char('l')) + QStringLiteral(".exe")));
    const QStringList afterDrop
        = m_answerer->boxesOf([&] { DragSender::drop(*m_window, DragSender::fileDrop({longProgram})); });
    QCOMPARE(afterDrop.size(), 1);
    QVERIFY2(afterDrop.first().contains(QStringLiteral("A.ini“ konnte nicht gespeichert werden")),
             qPrintable(afterDrop.first()));
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList{QStringLiteral("Prog")});

    m_answerer->enterText(QStringLiteral("Neu"));
    const QStringList afterAdd = m_answerer->boxesOf([this] { WindowDriver::tabFlow(*m_window)->addTab(); });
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
