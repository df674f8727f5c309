// The history of starts on its own: how starts weigh, what a damaged,
// huge or unreadable file gives, entries that are gone, emptying it and
// taking that back, and two launchers counting at once.

#include "filenotices.h"
#include "inifile.h"
#include "inistore.h"
#include "usehistory.h"
#include "withoutreadrights.h"
#include "workdirtestcase.h"

#include <QDateTime>
#include <QProcess>
#include <QtTest>

using UseHistory::Key;
using UseHistory::Use;

// Checks a history of program starts kept in an ini file, from the weight of one start to several
// processes writing at once. The tests record starts through UseHistory, read the file back and
// compare counts, weights and notices. As the tables expect, a start weighs 1 when it happens and
// half as much after every 7 days, and the weights of an entry's starts add up. Notices are shared
// state that take() hands out, so init() drains them before a test, and where a test calls take()
// decides which reads it judges.
Q_DECLARE_METATYPE(QList<FileNotices::Kind>)

namespace {
// Milliseconds, the unit of the times given to record().
constexpr qint64 Day = 24 * 60 * 60 * 1000;
// A fixed "now", so the weights of the table are exact.
constexpr qint64 Now = qint64(1800000000) * 1000;

const Key Editor{QStringLiteral("Tools"), QStringLiteral("Editor"), QStringLiteral("progs/editor.exe")};
const Key Browser{QStringLiteral("Tools"), QStringLiteral("Browser"), QStringLiteral("progs/browser.exe")};

// Keeps order and repeats, so a notice given twice shows up as two kinds and fails a comparison
// with one.
QList<FileNotices::Kind> kindsOf(const QList<FileNotices::Notice> &notices)
{
    QList<FileNotices::Kind> kinds;
    for (const FileNotices::Notice &notice : notices)
        kinds << notice.kind;
    return kinds;
}

// The weight at Now of an entry started `daysAgo` (one value per start).
double weightAfter(const QVector<double> &daysAgo)
{
    const QString file = UseHistory::filePath();
    // A test may call this twice, and starts left by the first call would add to the second
    // weight.
    QFile::remove(file);
    for (const double days : daysAgo)
        UseHistory::record(file, Editor, Now - qint64(days * Day));
    const QList<Use> uses = UseHistory::read(file);
    const Use *use = UseHistory::find(uses, Editor);
    // An entry that was never recorded has no Use; the rows without starts rely on it counting as
    // 0.
    return use ? use->weightAt(Now) : 0.0;
}

qint64 startsOf(const Key &key)
{
    const QList<Use> uses = UseHistory::read(UseHistory::filePath());
    const Use *use = UseHistory::find(uses, key);
    return use ? use->starts : 0;
}
} // namespace

// QtTest runs each function once per row of the matching _data function. Q_OBJECT in a .cpp file
// needs the .moc include at the end.
class TestUseHistory : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void startsWeigh_data();
    void startsWeigh();
    void recentUseOutweighsOldUse_data();
    void recentUseOutweighsOldUse();
    void damagedOrHostileFileIsToldOnce_data();
    void damagedOrHostileFileIsToldOnce();
    void unreadableFileIsToldOnce();
    void goneEntriesAreForgotten();
    void deletedFileStartsAfresh();
    void clearedAndTakenBack();
    void twoLaunchersCountingAtOnceLoseNothing();
};

void TestUseHistory::init()
{
    WorkDirTestCase::init();
    // QtTest calls init() before each row too, so notices left by one row are not counted in the
    // next.
    FileNotices::take();
}

void TestUseHistory::startsWeigh_data()
{
    QTest::addColumn<QVector<double>>("daysAgo"); // one value per start
    QTest::addColumn<double>("weight");           // at Now

    QTest::newRow("never started") << QVector<double>{} << 0.0;
    QTest::newRow("once now") << QVector<double>{0} << 1.0;
    QTest::newRow("three times now") << QVector<double>{0, 0, 0} << 3.0;
    QTest::newRow("once a week ago") << QVector<double>{7} << 0.5;
    QTest::newRow("once two weeks ago") << QVector<double>{14} << 0.25;
    // 30 days are 30/7 half-lives, so ten starts come to about 0.51. In the next row 91 days are
    // 13 half-lives: 10 / 8192, about 0.0012.
    QTest::newRow("ten times a month ago") << QVector<double>(10, 30) << 10 * std::exp2(-30.0 / 7);
    QTest::newRow("ten times three months ago") << QVector<double>(10, 91) << 10 * std::exp2(-13.0);
    // A geometric series of seven terms with the ratio 2^(-1/7), about 0.906: 0.5 / 0.0943 is
    // about 5.30.
    QTest::newRow("each day of the last week")
        << QVector<double>{0, 1, 2, 3, 4, 5, 6}
        << (1 - std::exp2(-1.0)) / (1 - std::exp2(-1.0 / 7)); // 1 + 2^(-1/7) + … + 2^(-6/7)
    // 0.5 + 1 + 0.25: a start older than the one recorded before it still counts at its own age.
    QTest::newRow("recorded out of order") << QVector<double>{7, 0, 14} << 1.75;
}

void TestUseHistory::startsWeigh()
{
    QFETCH(QVector<double>, daysAgo);
    QFETCH(double, weight);
    QVERIFY(qAbs(weightAfter(daysAgo) - weight) < 1e-9);
    // Reads the file that weightAfter() left behind, so it has to come second.
    QCOMPARE(startsOf(Editor), qint64(daysAgo.size()));
}

void TestUseHistory::recentUseOutweighsOldUse_data()
{
    QTest::addColumn<QVector<double>>("more");
    QTest::addColumn<QVector<double>>("less");

    QTest::newRow("once now, never") << QVector<double>{0} << QVector<double>{};
    // 1 against about 0.51; in the next row a hundred starts come to only 100 / 8192, about 0.012.
    QTest::newRow("once now, ten times a month ago") << QVector<double>{0} << QVector<double>(10, 30);
    QTest::newRow("once now, a hundred times three months ago") << QVector<double>{0} << QVector<double>(100, 91);
    // 3 * 2^(-0.5/7), about 2.86, against 2: more starts win over slightly newer ones.
    QTest::newRow("three times today, twice now") << QVector<double>{0.5, 0.5, 0.5} << QVector<double>{0, 0};
    QTest::newRow("twice a day ago, once now") << QVector<double>{1, 1} << QVector<double>{0};
    QTest::newRow("once yesterday, once a week ago") << QVector<double>{1} << QVector<double>{7};
}

void TestUseHistory::recentUseOutweighsOldUse()
{
    QFETCH(QVector<double>, more);
    QFETCH(QVector<double>, less);
    QVERIFY(weightAfter(more) > weightAfter(less));

    // The order the search uses is the same, whatever the time.
    if (less.isEmpty())
        return;
    // Rows with an empty `less` stop before this, because Browser would have no entry and find()
    // nothing to point to.
    const QString file = UseHistory::filePath();
    // Drops the starts that weightAfter() recorded, which would count towards Editor here.
    QFile::remove(file);
    for (const double days : more)
        UseHistory::record(file, Editor, Now - qint64(days * Day));
    for (const double days : less)
        UseHistory::record(file, Browser, Now - qint64(days * Day));
    const QList<Use> uses = UseHistory::read(file);
    // rankingKey() takes no time: all weights halve at the same pace, so two entries keep their
    // order as time passes.
    QVERIFY(UseHistory::find(uses, Editor)->rankingKey() > UseHistory::find(uses, Browser)->rankingKey());
}

void TestUseHistory::damagedOrHostileFileIsToldOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names"); // the uses read
    // QtTest can carry this type in a column because it is declared as a metatype at the top.
    QTest::addColumn<QList<FileNotices::Kind>>("told");

    // The fields are starts, last start, weight, tab, name and path. Two starts weighing 1.5 fit
    // one at the last start and one a week earlier, 1 + 0.5.
    const QByteArray good = "1=2|1800000000000|1.5|Tools|Editor|progs/editor.exe\n";
    using Kinds = QList<FileNotices::Kind>;
    const Kinds damaged{FileNotices::Kind::DamagedHistory};
    QTest::newRow("sound") << "[Verlauf]\n" + good << QStringList{"Editor"} << Kinds{};
    // B's line comes first in the file but Editor is expected first, so the uses are not in line
    // order.
    QTest::newRow("odd keys and comments kept apart")
        << "; von Hand\n[Verlauf]\nx=1|5|1|Tools|B|b\n" + good << QStringList{"Editor", "B"} << Kinds{};
    QTest::newRow("too few fields") << "[Verlauf]\n" + good + "2=2|1800000000000|1.5|Tools|Editor\n"
                                    << QStringList{"Editor"} << damaged;
    // A bare literal would go into the row as a QString and not match the column, hence the
    // explicit QByteArray.
    QTest::newRow("too many fields") << QByteArray("[Verlauf]\n1=1|2|1|T|a|b|c\n") << QStringList{} << damaged;
    QTest::newRow("words for numbers") << QByteArray("[Verlauf]\n1=zwei|gestern|viel|Tools|A|a\n") << QStringList{} << damaged;
    // "nan" here and "inf" below can pass a conversion to double, so they need a check of their
    // own.
    QTest::newRow("not a number") << QByteArray("[Verlauf]\n1=2|1800000000000|nan|Tools|A|a\n") << QStringList{} << damaged;
    QTest::newRow("endless") << QByteArray("[Verlauf]\n1=2|1800000000000|inf|Tools|A|a\n") << QStringList{} << damaged;
    QTest::newRow("negative") << QByteArray("[Verlauf]\n1=-3|1800000000000|1|Tools|A|a\n") << QStringList{} << damaged;
    QTest::newRow("no tab") << QByteArray("[Verlauf]\n1=1|1800000000000|1|||a\n") << QStringList{} << damaged;
    // The length is given because the data holds a zero byte, where the array would otherwise end.
    QTest::newRow("binary") << QByteArray("[Verlauf]\n1=\x01\x02\xff\xfe|\x00|\x7f", 20) << QStringList{} << damaged;
    // Two sound lines for one key are no damage: they give one use and no notice.
    QTest::newRow("twice, merged") << "[Verlauf]\n" + good + "2=1|1800000000000|1|Tools|Editor|progs/editor.exe\n"
                                   << QStringList{"Editor"} << Kinds{};
    // The padding alone has MaxBytes characters, so the whole is over the limit. Even the sound
    // entry at the start is not expected back.
    QTest::newRow("larger than read")
        << "[Verlauf]\n" + good + "; " + QByteArray(int(IniFile::MaxBytes), 'x') + '\n' << QStringList{}
        << Kinds{FileNotices::Kind::TooLarge};
}

void TestUseHistory::damagedOrHostileFileIsToldOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QList<FileNotices::Kind>, told);

    const QString file = m_dir->touch(QStringLiteral("Verlauf.ini"), content);
    // Reads three times, while no row expects more than one notice: later reads must not repeat
    // it.
    for (int reading = 0; reading < 3; ++reading) {
        QStringList read;
        for (const Use &use : UseHistory::read(file)) {
            read << use.key.name;
            // Never more weight than starts, never a weight that cannot order.
            QVERIFY(use.weight > 0 && use.weight <= use.starts);
            QVERIFY(std::isfinite(use.rankingKey()));
        }
        QCOMPARE(read, names);
    }
    QCOMPARE(kindsOf(FileNotices::take()), told);

    // A start is counted where the file can be written; what could not be
    // read goes with that write, the rest stays.
    const bool tooLarge = told.contains(FileNotices::Kind::TooLarge);
    QCOMPARE(UseHistory::record(file, Browser, Now), !tooLarge);
    if (tooLarge) {
        // The refused write must leave every byte as it was.
        QCOMPARE(WorkDirFixture::readFile(file), content);
    } else {
        // Browser is in none of the rows, so the write adds exactly one use: 2 for the sound row,
        // 1 where nothing could be read.
        QCOMPARE(UseHistory::read(file).size(), names.size() + 1);
        QCOMPARE(kindsOf(FileNotices::take()), QList<FileNotices::Kind>{});
    }
}

void TestUseHistory::unreadableFileIsToldOnce()
{
    {
        WithoutReadRights probe;
        if (!probe.unavailable().isEmpty())
            QSKIP(qPrintable(probe.unavailable()));
    }
    const QString file = UseHistory::filePath();
    QVERIFY(UseHistory::record(file, Editor, Now));
    // Kept to show at the end that the refused records changed nothing.
    const QByteArray before = WorkDirFixture::readFile(file);
    QVERIFY(WithoutReadRights::openFolder(m_dir->path()));
    QVERIFY(WithoutReadRights::lockOut(file));
    {
        // Two reads and two records fail in this scope, and together they may leave only one
        // notice.
        WithoutReadRights user;
        QVERIFY(UseHistory::read(file).isEmpty());
        QVERIFY(!UseHistory::record(file, Editor, Now));
        QVERIFY(!UseHistory::record(file, Editor, Now));
        QVERIFY(UseHistory::read(file).isEmpty());
    }
    QCOMPARE(kindsOf(FileNotices::take()), QList<FileNotices::Kind>{FileNotices::Kind::Unreadable});
    // The test itself must be able to read the file again for the comparison below.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(WorkDirFixture::readFile(file), before);
}

void TestUseHistory::goneEntriesAreForgotten()
{
    const QString file = UseHistory::filePath();
    // The third field is not part of a Key, so Editor must still be recognised with it filled in.
    m_dir->writeTab(QStringLiteral("Tools"), {QStringLiteral("Editor|progs/editor.exe|Dienst|"),
                                              QStringLiteral("Browser|progs/browser.exe||")});
    m_dir->writeTab(QStringLiteral("Leer"), {});
    m_dir->writeMainIni({QStringLiteral("Tools"), QStringLiteral("Leer")});
    // Each of these three differs from Editor in one part: another name, a tab that exists but is
    // empty, and a tab the main file does not list.
    const Key renamed{QStringLiteral("Tools"), QStringLiteral("Alter Editor"), QStringLiteral("progs/editor.exe")};
    const Key otherTab{QStringLiteral("Leer"), QStringLiteral("Editor"), QStringLiteral("progs/editor.exe")};
    const Key tabGone{QStringLiteral("Spiele"), QStringLiteral("Editor"), QStringLiteral("progs/editor.exe")};
    for (const Key &key : {Editor, renamed, otherTab, tabGone})
        QVERIFY(UseHistory::record(file, key, Now));

    // Only this call passes existsInFiles(), so it is the one that drops the three stale entries.
    QVERIFY(UseHistory::record(file, Browser, Now, UseHistory::existsInFiles(IniStore::mainIniPath())));
    QStringList kept;
    for (const Use &use : UseHistory::read(file))
        kept << use.key.tab + QLatin1Char('/') + use.key.name;
    // Known by tab, name and path: services and companions may change.
    QCOMPARE(kept, (QStringList{"Tools/Editor", "Tools/Browser"}));

    // Files that cannot be read say nothing about what is gone.
    QVERIFY(UseHistory::record(file, tabGone, Now));
    QFile::remove(IniStore::mainIniPath());
    QVERIFY(UseHistory::record(file, Browser, Now, UseHistory::existsInFiles(IniStore::mainIniPath())));
    QVERIFY(UseHistory::find(UseHistory::read(file), tabGone));
    QCOMPARE(startsOf(Browser), qint64(2));
}

void TestUseHistory::deletedFileStartsAfresh()
{
    const QString file = UseHistory::filePath();
    QVERIFY(UseHistory::record(file, Editor, Now));
    QVERIFY(QFile::remove(file));
    QVERIFY(UseHistory::read(file).isEmpty());
    // A missing file is a normal empty history, unlike an unreadable one, and gives no notice.
    QVERIFY(FileNotices::take().isEmpty());
    QVERIFY(UseHistory::record(file, Browser, Now));
    QCOMPARE(startsOf(Editor), qint64(0));
    QCOMPARE(startsOf(Browser), qint64(1));
}

void TestUseHistory::clearedAndTakenBack()
{
    const QString file = UseHistory::filePath();
    m_dir->touch(QStringLiteral("Verlauf.ini"), "; von Hand\n[Anderes]\nBleibt=ja\n");
    for (int i = 0; i < 3; ++i)
        QVERIFY(UseHistory::record(file, Editor, Now - Day));
    QVERIFY(UseHistory::record(file, Browser, Now - Day));

    const std::optional<QList<Use>> cleared = UseHistory::clear(file);
    // Must hold before `cleared` is dereferenced below.
    QVERIFY(cleared);
    QCOMPARE(cleared->size(), 2);
    QVERIFY(UseHistory::read(file).isEmpty());
    // Another launcher starts the editor meanwhile.
    QVERIFY(UseHistory::record(file, Editor, Now));

    QVERIFY(UseHistory::restore(file, *cleared));
    // 3 restored and 1 made meanwhile: restore() has to merge, as overwriting would leave 3.
    QCOMPARE(startsOf(Editor), qint64(4));
    QCOMPARE(startsOf(Browser), qint64(1));
    const QList<Use> uses = UseHistory::read(file);
    const Use *editor = UseHistory::find(uses, Editor);
    // One start now and three a day old: 1 + 3 * 0.906, about 3.72.
    QVERIFY(qAbs(editor->weightAt(Now) - (1 + 3 * std::exp2(-1.0 / 7))) < 1e-9);
    // The later of the two last starts wins, not the restored one from a day before.
    QCOMPARE(editor->lastStart, Now);
    // What else the file holds stays.
    QVERIFY(WorkDirFixture::readFile(file).contains("; von Hand\n[Anderes]\nBleibt=ja\n"));
}

void TestUseHistory::twoLaunchersCountingAtOnceLoseNothing()
{
    constexpr int Starts = 40;
    QList<QProcess *> launchers;
    const QList<QStringList> runs{{QStringLiteral("Tools"), QStringLiteral("Editor")},
                                  {QStringLiteral("Tools"), QStringLiteral("Editor")},
                                  {QStringLiteral("Tools"), QStringLiteral("Browser")}};
    // All processes are started before the first is waited for, so that their writes can overlap;
    // two of them count the same entry.
    for (const QStringList &run : runs) {
        auto *launcher = new QProcess(this);
        // Errors go straight to the test's own output, which leaves standard output for the answer
        // checked below.
        launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher->start(QStringLiteral(HISTORY_RECORDER),
                        {m_dir->path(), run.at(0), run.at(1), QString::number(Starts)});
        launchers << launcher;
    }
    for (QProcess *launcher : qAsConst(launchers)) {
        QVERIFY(launcher->waitForFinished(120000));
        QCOMPARE(launcher->exitCode(), 0);
        QCOMPARE(launcher->readAllStandardOutput().trimmed(), QByteArray("0"));
    }
    // The processes are given only a tab and a name; their entries are looked up under this fixed
    // path.
    const auto key = [](const QString &name) { return Key{QStringLiteral("Tools"), name, QStringLiteral("prog.exe")}; };
    // Two processes with 40 starts each make 80; a lost update would show as a smaller count.
    QCOMPARE(startsOf(key(QStringLiteral("Editor"))), qint64(2 * Starts));
    QCOMPARE(startsOf(key(QStringLiteral("Browser"))), qint64(Starts));
    QVERIFY(FileNotices::take().isEmpty());
}

QTEST_GUILESS_MAIN(TestUseHistory)
#include "tst_usehistory.moc"
