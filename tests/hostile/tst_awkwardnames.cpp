// Programs whose file names hold every character that could trip up the
// files: each is dropped, saved, shown again by a new window (a restart),
// kept by its start-up pruning and started from there. A name with the
// field separator "|" is refused as the entry dialog refuses it.

#include "dragsender.h"
#include "inistore.h"
#include "launchertabs.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "markerruns.h"
#include "programitem.h"
#include "windowdriver.h"

#include <QDir>
#include <QListView>
#include <QOperatingSystemVersion>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {
const QString TabName = QStringLiteral("T");
const QString SeparatorMessage = QStringLiteral("Der Name, der Pfad und die Dienste dürfen kein „|“ enthalten.");
// Long enough for a started process to report, short of the test timeout.
constexpr int StartTimeout = 15000;

// The reasons a name cannot be a file name on Windows, for the rows that skip there.
const QString NoControlCharacters = QStringLiteral("Windows file names hold no control characters");
const QString NoWildcards = QStringLiteral("Windows file names hold none of ? \" |");
const QString BackslashSeparates = QStringLiteral("on Windows a backslash separates folders");

bool onWindows()
{
    return QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
}
} // namespace

class TestAwkwardNames : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void dropSaveRestartStart_data();
    void dropSaveRestartStart();
    void separatorInNameIsRefused();

private:
    QString tabFile() const { return IniStore::tabFilePath(TabName); }
    void startWindow();

    std::unique_ptr<MainWindow> m_window;
};

void TestAwkwardNames::init()
{
    LauncherTestCase::init();
    QVERIFY(QFileInfo(QStringLiteral(MARKER_PROGRAM)).isExecutable());
    m_dir->writeMainIni({TabName});
}

void TestAwkwardNames::cleanup()
{
    m_window.reset();
    LauncherTestCase::cleanup();
}

void TestAwkwardNames::startWindow()
{
    m_window = std::make_unique<MainWindow>();
    WindowDriver::tabs(*m_window)->setCurrentIndex(0);
}

void TestAwkwardNames::dropSaveRestartStart_data()
{
    QTest::addColumn<QString>("fileName");      // the program's file name (on Windows ".exe" is added)
    QTest::addColumn<QString>("name");          // the entry's name, from the file name
    QTest::addColumn<QString>("notOnWindows");  // why Windows cannot have such a file; empty when it can

    QTest::newRow("tab") << "tab\there" << "Tab\there" << NoControlCharacters;
    QTest::newRow("line break") << "line\nbreak" << "Line\nbreak" << NoControlCharacters;
    QTest::newRow("carriage return") << "cr\rlf" << "Cr\rlf" << NoControlCharacters;
    QTest::newRow("other control character") << "bell\x07" << "Bell\x07" << NoControlCharacters;
    QTest::newRow("semicolon") << "semi;colon" << "Semi;colon" << QString();
    QTest::newRow("semicolon first") << ";first" << ";first" << QString();
    QTest::newRow("question mark") << "what?now" << "What?now" << NoWildcards;
    QTest::newRow("double quotes") << "\"quoted\"" << "\"quoted\"" << NoWildcards;
    QTest::newRow("equals sign") << "a=b" << "A=b" << QString();
    QTest::newRow("hash first") << "#hash" << "#hash" << QString();
    QTest::newRow("comma") << "one,two" << "One,two" << QString();
    QTest::newRow("at sign first") << "@at" << "@at" << QString();
    QTest::newRow("percent escape") << "100%20off" << "100%20off" << QString();
    QTest::newRow("backslash") << "back\\slash" << "Back\\slash" << BackslashSeparates;
    QTest::newRow("backslash that reads as an escape") << "a\\tb\\n" << "A\\tb\\n" << BackslashSeparates;
    QTest::newRow("backslash hex escape") << "x\\x41" << "X\\x41" << BackslashSeparates;
    QTest::newRow("Cyrillic and Japanese") << "привет日本語" << "Привет日本語" << QString();
    QTest::newRow("Greek and Hebrew") << "ελληνικά עברית" << "Ελληνικά עברית" << QString();
    QTest::newRow("beyond the basic plane") << "🚀start" << "🚀start" << QString();
    QTest::newRow("leading blanks") << "  lead" << "  lead" << QString();
    QTest::newRow("trailing blanks") << "trail  " << "Trail  " << QString();
    QTest::newRow("blanks and quotes around") << " \"both\" " << " \"both\" " << NoWildcards;
}

// The entry the window saved reads back as the very value it wrote; the
// next window shows it, keeps it, and starting it starts that program.
void TestAwkwardNames::dropSaveRestartStart()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, notOnWindows);
    if (onWindows() && !notOnWindows.isEmpty())
        QSKIP(qPrintable(notOnWindows));

    const QString program = MarkerRuns::install(m_dir->filePath(QStringLiteral("progs/") + fileName));
    QVERIFY2(!program.isEmpty(), "the program could not be made");
    const QString value = IniStore::joinEntry(name, program, QString(), QString());

    startWindow();
    DragSender::drop(*m_window, DragSender::fileDrop({program}));
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList{name});
    QCOMPARE(IniStore::entryValues(tabFile()), QStringList{value});

    // A restart: read afresh, pruned, and shown.
    m_window.reset();
    startWindow();
    QCOMPARE(IniStore::entryValues(tabFile()), QStringList{value});
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList{name});
    const QListView *view = WindowDriver::tabView(*m_window, 0);
    QCOMPARE(IniStore::joinEntry(view->model()->index(0, 0).data(ProgramItem::EntryRole).value<IniStore::Entry>()), value);

    QVERIFY(WindowDriver::selectIcon(*m_window, 0));
    WindowDriver::startSelected(*m_window);
    QTRY_COMPARE_WITH_TIMEOUT(MarkerRuns::read(program).size(), 1, StartTimeout);
    QCOMPARE(m_answerer->boxTexts(), QStringList());
}

// "|" separates the fields of an entry: such a file is refused with the
// message the entry dialog gives, and nothing is stored.
void TestAwkwardNames::separatorInNameIsRefused()
{
    if (onWindows())
        QSKIP(qPrintable(NoWildcards));
    const QString program = MarkerRuns::install(m_dir->filePath(QStringLiteral("progs/pi|pe")));
    QVERIFY(!program.isEmpty());
    startWindow();
    m_answerer->pressBox(QMessageBox::Ok);
    DragSender::drop(*m_window, DragSender::fileDrop({program}));
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts(), QStringList{SeparatorMessage});
    QCOMPARE(WindowDriver::shownNames(*m_window, 0), QStringList());
    QVERIFY(!QFileInfo::exists(tabFile()));
}

QTEST_MAIN(TestAwkwardNames)
#include "tst_awkwardnames.moc"
