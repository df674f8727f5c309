// Changes to the launcher's files made by someone else are noticed: reported
// by the system on a local folder, found by comparing on a volume that
// reports nothing (the tests' own FUSE volume), and a volume that stops
// answering holds up nobody.

#include "filewatch.h"
#include "slowvolume.h"
#include "workdirtestcase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Generous: on a busy machine a report may take its time; what is measured
// lies in the benchmarks.
constexpr int NoticeMs = 8000;

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void replace(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}
} // namespace

class TestFileWatch : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void reportedChanges_data();
    void reportedChanges();
    void otherFilesOfTheFolderDoNotCount();
    void polledOnAVolumeThatReportsNothing();
    void hungVolumeHoldsUpNobody();

private:
    // The slow volume for one test, or why there is none.
    QString mountVolume();
    QTemporaryDir m_volumeRoot;
    std::unique_ptr<SlowVolume> m_volume;
};

QString TestFileWatch::mountVolume()
{
    const QString reason = SlowVolume::unavailableReason();
    if (!reason.isEmpty())
        return reason;
    m_volume = std::make_unique<SlowVolume>(m_volumeRoot.path());
    return m_volume->mount() ? QString() : QStringLiteral("slowfs did not mount");
}

void TestFileWatch::reportedChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("rewritten in place") << "write";
    QTest::newRow("replaced by a rename, as a save does") << "replace";
    QTest::newRow("deleted") << "delete";
    QTest::newRow("made where there was none") << "create";
}

void TestFileWatch::reportedChanges()
{
    QFETCH(QString, change);
    const QString main = m_dir->touch(QStringLiteral("main.ini"), "[TabControl]\n01=A\n");
    const QString tab = m_dir->filePath(QStringLiteral("A.ini"));
    if (change != QLatin1String("create"))
        m_dir->touch(QStringLiteral("A.ini"), "[Tab]\n01=E1|p||\n");
    FileWatch watch;
    watch.watch({main, tab});
    QVERIFY(!watch.isPolling());
    QSignalSpy changed(&watch, &FileWatch::changed);

    if (change == QLatin1String("write"))
        write(tab, "[Tab]\n01=E2|p||\n");
    else if (change == QLatin1String("replace"))
        replace(tab, "[Tab]\n01=E2|p||\n");
    else if (change == QLatin1String("delete"))
        QVERIFY(QFile::remove(tab));
    else
        replace(tab, "[Tab]\n01=E2|p||\n");
    QVERIFY(changed.wait(NoticeMs));

    // And the file is still watched afterwards, whatever became of it.
    changed.clear();
    replace(tab, "[Tab]\n01=E3|p||\n02=E4|p||\n");
    QVERIFY(changed.wait(NoticeMs));
    changed.clear();
    write(tab, "[Tab]\n01=E5|p||\n");
    QVERIFY(changed.wait(NoticeMs));
}

void TestFileWatch::otherFilesOfTheFolderDoNotCount()
{
    const QString main = m_dir->touch(QStringLiteral("main.ini"), "[TabControl]\n01=A\n");
    FileWatch watch;
    watch.watch({main});
    QSignalSpy changed(&watch, &FileWatch::changed);
    // What a save leaves beside the file, and the files of tabs not shown.
    m_dir->touch(QStringLiteral("main.ini.lock"), "4711\n");
    QFile::remove(m_dir->filePath(QStringLiteral("main.ini.lock")));
    m_dir->touch(QStringLiteral("Versteckt.ini"), "[Tab]\n");
    m_dir->touch(QStringLiteral("Virivuz.txt"), "dienst\n");
    QVERIFY(!changed.wait(FileWatch::SettleMs * 10));
    // A change of a watched file after all of that still counts.
    write(main, "[TabControl]\n01=B\n");
    QVERIFY(changed.wait(NoticeMs));
}

void TestFileWatch::polledOnAVolumeThatReportsNothing()
{
    const QString why = mountVolume();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QString main = m_volume->put(QStringLiteral("folder/main.ini"));
    const QString tab = m_volume->pathOf(QStringLiteral("folder/A.ini"));
    FileWatch watch;
    watch.watch({main, tab});
    QVERIFY(watch.isPolling());
    QSignalSpy changed(&watch, &FileWatch::changed);
    QVERIFY(!changed.wait(FileWatch::PollMs + 500)); // the first look only sets what counts as seen

    // Written behind the mount, as another computer writes to a share.
    m_volume->put(QStringLiteral("folder/A.ini"));
    QVERIFY(changed.wait(FileWatch::PollMs * 3));
    changed.clear();
    QVERIFY(!changed.wait(FileWatch::PollMs + 500));
}

void TestFileWatch::hungVolumeHoldsUpNobody()
{
    const QString why = mountVolume();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QString main = m_volume->put(QStringLiteral("folder/main.ini"));
    m_volume->hold();
    int turns = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
    ticking.start(50);
    {
        FileWatch watch;
        watch.watch({main});
        QVERIFY(watch.isPolling());
        // Several polls come due while the first look hangs; the event loop
        // turns all along.
        QTest::qWait(FileWatch::PollMs * 2 + 500);
        QVERIFY2(turns >= 20, qPrintable(QString::number(turns)));
    }
    // The watch went while its thread still waits on the volume; letting
    // the volume go ends that thread without a crash.
    m_volume->unmount();
    QTest::qWait(200);
}

QTEST_MAIN(TestFileWatch)
#include "tst_filewatch.moc"
