// A change never builds on a file caught mid-write. Once the first 30 bytes
// of main.ini, written in place by another program, and a tab added in the
// window left main.ini holding the new tab's Path only: the save replaced the
// file, and the rest the writer wrote went into the file it had replaced.
// Here a real child process writes main.ini in place in slow pieces, each
// ending in the middle of a line, while a tab is added.

#include "filenotices.h"
#include "inistore.h"
#include "workdirtestcase.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace IniStore;

namespace {
constexpr int ChildTimeout = 30000;

QStringList manyTabs()
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("Tab Nummer %1").arg(i);
    return names;
}

QByteArray mainIniOf(const QStringList &names)
{
    QByteArray text = "[TabControl]\n";
    for (int i = 0; i < names.size(); ++i)
        text += entryKey(i + 1).toLatin1() + "=" + names.at(i).toLatin1() + "\n";
    text += "[Path]\n";
    for (const QString &name : names)
        text += name.toLatin1() + "=" + name.toLatin1() + ".ini\n";
    return text;
}

// A piece size with which no piece ends a line: every pause finds the last
// line cut.
int cuttingPiece(const QByteArray &text)
{
    for (int piece = 30; piece < 80; ++piece) {
        bool cuts = true;
        for (int end = piece; end < text.size() && cuts; end += piece)
            cuts = text.at(end - 1) != '\n';
        if (cuts)
            return piece;
    }
    return 0;
}
} // namespace

class TestHalfWritten : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void changeWaitsForTheWriter_data();
    void changeWaitsForTheWriter();
};

void TestHalfWritten::changeWaitsForTheWriter_data()
{
    QTest::addColumn<int>("pauseMs");  // between the writer's pieces
    QTest::addColumn<bool>("waitsFor"); // the change waits for the writer, else it is refused
    // About 0.7 s of writing, within the store's wait.
    QTest::newRow("writer done within the wait") << 30 << true;
    // About 4 s of writing, longer than the store waits.
    QTest::newRow("writer still busy after the wait") << 200 << false;
}

void TestHalfWritten::changeWaitsForTheWriter()
{
    QFETCH(int, pauseMs);
    QFETCH(bool, waitsFor);
    FileNotices::take();
    // What main.ini held before, long ago.
    const QString mainIni = m_dir->touch("main.ini", mainIniOf({"Alt"}));
    const QByteArray content = mainIniOf(manyTabs());
    const QString source = m_dir->touch("neu.txt", content);
    const int piece = cuttingPiece(content);
    QVERIFY(piece > 0);

    QProcess writer;
    writer.start(QStringLiteral(SLOWWRITER_PROGRAM),
                 {mainIni, source, QString::number(piece), QString::number(pauseMs)});
    QVERIFY(writer.waitForStarted(ChildTimeout));
    QVERIFY(writer.waitForReadyRead(ChildTimeout));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("begun"));

    const Outcome outcome = addTab(mainIni, QStringLiteral("Neu"));
    QVERIFY(writer.waitForFinished(ChildTimeout));
    QCOMPARE(writer.exitCode(), 0);

    // Nothing the writer wrote is lost, whichever way the change went.
    const QByteArray written = WorkDirFixture::readFile(mainIni);
    if (waitsFor) {
        QCOMPARE(outcome, Outcome::Done);
        QCOMPARE(tabNames(mainIni), manyTabs() << QStringLiteral("Neu"));
        for (const QByteArray &line : content.split('\n'))
            QVERIFY2(written.contains(line + "\n"), line.constData());
    } else {
        QCOMPARE(outcome, Outcome::NotSaved);
        QCOMPARE(written, content);
        const QList<FileNotices::Notice> notices = FileNotices::take();
        QVERIFY(std::any_of(notices.cbegin(), notices.cend(), [&](const FileNotices::Notice &notice) {
            return notice.kind == FileNotices::Kind::BeingWritten && notice.subject == mainIni;
        }));
    }
}

QTEST_GUILESS_MAIN(TestHalfWritten)
#include "tst_halfwritten.moc"
