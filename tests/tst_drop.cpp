/*
 * Sends drags and drops of files, URLs and text to a MainWindow and checks the answer to the drag
 * source, the entry written to the tab file and the icon in the view. The tests cover both modes:
 * normal mode writes an entry at once, expert mode opens the entry dialog first. Messages and
 * dialogs are modal and may appear only after the source has its answer. The reactions to them are
 * therefore queued in m_answerer before the drop is sent.
 */
#include "dragsender.h"
#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "entryflow.h"
#include "mainwindow.h"
#include "programintake.h"
#include "windowdriver.h"

#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace DragSender;
using namespace WindowDriver;

namespace {
// Names what this platform takes; its wording is checked where the platform's files are.
const QString ExtensionMessage = ProgramIntake::acceptedFilesMessage();
// The entry dialog's own: a drop refuses what "Speichern" would.
const QString SeparatorMessage = QStringLiteral("Der Name, der Pfad und die Dienste dürfen kein „|“ enthalten.");
// The 50 is written out here, while the test that expects this text fills the tab up to
// IniStore::MaxEntriesPerTab. Whoever changes the limit has to change this text too.
const QString LimitMessage = QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden.");
} // namespace

class TestDrop : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void normalModeWritesNextEntry_data();
    void normalModeWritesNextEntry();
    void dragIsNeverTakenAsMove_data();
    void dragIsNeverTakenAsMove();
    void refusedDropChangesNothing_data();
    void refusedDropChangesNothing();
    void fullTabRefusedInBothModes_data();
    void fullTabRefusedInBothModes();
    void modeButtonToggles();
    void expertModeOpensEntryDialog();
    void dropGoesToShownTab();
    void dropWithoutTabsIsIgnored();

private:
    // A window whose tab "Tools" (shown) holds `count` entries of existing programs.
    std::unique_ptr<MainWindow> windowWithEntries(int count);
};

// The ini files come first so that the constructed window starts with them. It is never shown,
// since drop() is handed the window itself. "Tools" at index 1 is made current because a drop goes
// to the current tab.
std::unique_ptr<MainWindow> TestDrop::windowWithEntries(int count)
{
    m_dir->writeMainIni({QStringLiteral("Internet"), QStringLiteral("Tools")});
    m_dir->writeTab(QStringLiteral("Tools"), m_dir->existingEntries(count));
    auto window = std::make_unique<MainWindow>();
    WindowDriver::tabs(*window)->setCurrentIndex(1);
    return window;
}

void TestDrop::normalModeWritesNextEntry_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("file");   // relative to the working directory
    QTest::addColumn<QString>("text");   // empty: dropped as URLs; else only this text,
                                         // %1 the file's path with a leading "/" ("/C:/…"
                                         // on Windows), %2 its encoded URL
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");

    // The name is the file name up to its first dot, with a capital first letter: "Foo.Bar.exe"
    // gives "Foo" and "notepad.EXE" gives "Notepad". The path keeps its spelling. The new key is
    // the number of entries plus one with at least two digits, so three entries lead to "04".
    QTest::newRow("three entries, dotted name") << 3 << "Tools/Foo.Bar.exe" << "" << "04" << "Foo";
    QTest::newRow("upper-case ending kept") << 0 << "Windows/notepad.EXE" << "" << "01" << "Notepad";
    QTest::newRow("ninth entry") << 8 << "a.lnk" << "" << "09" << "A";
    // Nine entries lead to "10": the leading zero of "09" must disappear and not produce "010".
    QTest::newRow("tenth entry") << 9 << "b.bat" << "" << "10" << "B";
    // Nothing stands before the first dot, so the name is empty. The file is accepted all the same
    // and its entry begins with "|".
    QTest::newRow("empty base name") << 1 << "x/.exe" << "" << "02" << "";
    QTest::newRow("blanks arrive decoded") << 2 << "My Tools/Foo Bar.msc" << "" << "03" << "Foo Bar";
    QTest::newRow("control panel item") << 0 << "c.CPL" << "" << "01" << "C";
    // The path keeps its leading "/" and is started from there.
    QTest::newRow("text only") << 3 << "x/App.exe" << "file://%1" << "04" << "App";
    // The encoded URL has %20 for each blank, and the entry must contain the decoded path with
    // real blanks.
    QTest::newRow("text only, escaped blanks") << 0 << "My Tools/Foo Bar.msc" << "%2" << "01" << "Foo Bar";
    // Text from another program may end with a line break. It must neither count as a second file
    // nor end up in the path.
    QTest::newRow("text only, line break after") << 0 << "x/App.exe" << "%2\r\n" << "01" << "App";
}

void TestDrop::normalModeWritesNextEntry()
{
    QFETCH(int, before);
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, name);

    auto window = windowWithEntries(before);
    const QStringList oldEntries = IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Tools")));
    // Checks the fixture first. If it had written a different number of entries, the expected key
    // would be wrong for a reason that has nothing to do with the drop.
    QCOMPARE(oldEntries.size(), before);

    const QString path = m_dir->touch(file);
    QVERIFY(QDir::isAbsolutePath(path));
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    const QString slashed = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    // The encoded URL goes in last because it may contain escapes such as %20, which must not be
    // taken for a placeholder. replace() doesn't search the text it has just inserted.
    const QString dropText = QString(text).replace(QLatin1String("%1"), slashed).replace(QLatin1String("%2"), url);
    const DragAnswer answer = drop(*window, text.isEmpty() ? fileDrop({path}) : textDrop(dropText));
    QCOMPARE(answer.drop, Qt::CopyAction);

    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    QSettings settings(tabFile, QSettings::IniFormat);
    // Read under its exact key, which proves the numbering as well as the content. The two "|" at
    // the end enclose and follow fields that a drop leaves empty.
    QCOMPARE(settings.value(QStringLiteral("Tab/") + key).toString(), name + "|" + path + "||");
    QCOMPARE(IniStore::entryValues(tabFile).mid(0, before), oldEntries);
    QCOMPARE(IniStore::entryValues(tabFile).size(), before + 1);

    const QStringList names = currentNames(*window);
    QCOMPARE(names.size(), before + 1);
    QCOMPARE(names.last(), name);
    // Rows count from 0, so the row of the new entry equals the number of entries there were
    // before: with three old ones it is row 3.
    QCOMPARE(currentView(*window)->model()->index(before, 0).data(Qt::ToolTipRole).toString(), name);
    QVERIFY(m_answerer->seen().isEmpty());
    // The other tab got nothing.
    QVERIFY(!QFile::exists(IniStore::tabFilePath(QStringLiteral("Internet"))));
}

void TestDrop::dragIsNeverTakenAsMove_data()
{
    QTest::addColumn<int>("offered");        // Qt::DropActions of the source
    QTest::addColumn<int>("expected");       // the action every step answers with
    QTest::addColumn<bool>("added");

    const int all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // A file manager offers all three and proposes a move while Shift is held.
    QTest::newRow("shift drag") << all << int(Qt::CopyAction) << true;
    // Without a copy on offer the link is taken. If a move is all the source allows, the drop is
    // refused and nothing is added.
    QTest::newRow("move or link") << int(Qt::MoveAction | Qt::LinkAction) << int(Qt::LinkAction) << true;
    QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::IgnoreAction) << false;
}

void TestDrop::dragIsNeverTakenAsMove()
{
    QFETCH(int, offered);
    QFETCH(int, expected);
    QFETCH(bool, added);

    const Qt::DropActions actions(offered);
    {
        // Confirms what the test builds on: with Shift held Qt proposes a move, and every row
        // offers one. A window that simply accepted the proposal would therefore answer with a
        // move and fail below.
        QDropEvent proposal(QPointF(), actions, nullptr, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(proposal.proposedAction(), Qt::MoveAction);
    }
    auto window = windowWithEntries(1);
    const QString path = m_dir->touch(QStringLiteral("tool.exe"));
    const DragAnswer answer = drop(*window, fileDrop({path}), actions, Qt::ShiftModifier);

    // All three steps must give the same answer, as the source shows it to the user during the
    // drag and acts on the last one. A source that is told "move" may delete its file, and the
    // entry would then point to nothing.
    QCOMPARE(int(answer.enter), expected);
    QCOMPARE(int(answer.move), expected);
    QCOMPARE(int(answer.drop), expected);
    QVERIFY(QFile::exists(path));
    QCOMPARE(currentNames(*window),
             added ? QStringList({"P1", "Tool"}) : QStringList{"P1"});
    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Tools"))).size(), added ? 2 : 1);
}

void TestDrop::refusedDropChangesNothing_data()
{
    // The last column lists the messages expected in order. An empty list means that the drop is
    // ignored without a word, which applies to text that names no local file and to a drop without
    // content.
    QTest::addColumn<QStringList>("files");   // dropped as URLs, relative to the working directory
    QTest::addColumn<QString>("text");         // used when files is empty
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("text file") << QStringList{"docs/readme.txt"} << QString() << QStringList{ExtensionMessage};
    // Each of the two files would be accepted alone. One drop adds one program, so together they
    // are refused and not even the first is added.
    QTest::newRow("two programs at once")
        << QStringList{"a.exe", "b.exe"} << QString() << QStringList{ExtensionMessage};
    // Only the end of the name counts, so ".exe" in the middle doesn't help.
    QTest::newRow("ending only inside the name")
        << QStringList{"tool.exe.txt"} << QString() << QStringList{ExtensionMessage};
    QTest::newRow("text file as text") << QStringList() << "file:///C:/docs/readme.txt"
                                       << QStringList{ExtensionMessage};
    QTest::newRow("two programs as text") << QStringList()
                                          << "file:///C:/a.exe\nfile:///C:/b.exe\n"
                                          << QStringList{ExtensionMessage};
    // "|" divides the fields of an entry. A path containing it would be split in the wrong place
    // when the tab file is read again.
    QTest::newRow("separator in path") << QStringList{"odd|name.exe"} << QString()
                                       << QStringList{SeparatorMessage};
    QTest::newRow("separator in text") << QStringList() << "file:///C:/odd|name.exe"
                                       << QStringList{SeparatorMessage};
    // %7C stands for "|" in a URL, so the check for the separator has to come after decoding.
    QTest::newRow("separator escaped in text") << QStringList() << "file:///C:/odd%7Cname.exe"
                                               << QStringList{SeparatorMessage};
    // Ends like a program but is no file URL, so it isn't treated as a file that deserves a
    // message.
    QTest::newRow("plain text") << QStringList() << "just some words.exe" << QStringList();
    QTest::newRow("network share text") << QStringList() << "file://server/share/tool.exe" << QStringList();
    QTest::newRow("empty drop") << QStringList() << QString() << QStringList();
}

void TestDrop::refusedDropChangesNothing()
{
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QFETCH(QStringList, boxes);

    auto window = windowWithEntries(2);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    // Kept as raw bytes, so even a rewrite with the same entries in another layout would be
    // noticed.
    const QByteArray before = WorkDirFixture::readFile(tabFile);
    for (int i = 0; i < boxes.size(); ++i)
        m_answerer->pressBox(QMessageBox::Ok);

    QStringList paths;
    for (const QString &file : files)
        paths << m_dir->touch(file);
    const DragAnswer answer = drop(*window, paths.isEmpty() ? textDrop(text) : fileDrop(paths));

    // Entering is still answered with a copy; the refusal comes with the drop itself. A source
    // that only looks at the first answer learns nothing about the content being unsuitable.
    QCOMPARE(answer.enter, Qt::CopyAction);
    QCOMPARE(answer.drop, Qt::IgnoreAction);
    // The refusal is shown after the source has its answer, never during it.
    QVERIFY(!answer.modalDuringDrop);
    // Waits until each queued button press has been used up. Where no message is expected nothing
    // is pending and the test goes on at once.
    QTRY_COMPARE(m_answerer->pending(), 0);
    QCOMPARE(m_answerer->boxTexts(), boxes);
    for (const ModalAnswerer::Seen &seen : m_answerer->seen()) {
        QCOMPARE(seen.title, QStringLiteral("Zerivurad"));
        QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(WorkDirFixture::readFile(tabFile), before);
    QCOMPARE(currentNames(*window), (QStringList{"P1", "P2"}));
}

void TestDrop::fullTabRefusedInBothModes_data()
{
    QTest::addColumn<bool>("expert");
    QTest::newRow("normal mode") << false;
    QTest::newRow("expert mode") << true;
}

void TestDrop::fullTabRefusedInBothModes()
{
    QFETCH(bool, expert);

    auto window = windowWithEntries(IniStore::MaxEntriesPerTab);
    if (expert)
        WindowDriver::button(*window, "pushButton_3")->click();
    // Makes sure that the click really switched the mode, since otherwise both rows would test the
    // same case.
    QCOMPARE(!WindowDriver::entryFlow(*window)->isExpertMode(), !expert);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    const QByteArray before = WorkDirFixture::readFile(tabFile);

    // A single press is queued. The limit has to be checked before the mode matters, so that the
    // user doesn't fill in a dialog whose entry could not be saved.
    m_answerer->pressBox(QMessageBox::Ok);
    drop(*window, fileDrop({m_dir->touch(QStringLiteral("late.exe"))}));

    // The limit box is the only modal: in expert mode no entry dialog opens.
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->boxTexts(), QStringList{LimitMessage});
    QCOMPARE(WorkDirFixture::readFile(tabFile), before);
    QCOMPARE(currentNames(*window).size(), IniStore::MaxEntriesPerTab);
}

void TestDrop::modeButtonToggles()
{
    MainWindow window;
    QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("pushButton_3"));
    QVERIFY(button);
    // The "&" marks the letter for the keyboard shortcut. It is M in both texts, so the shortcut
    // stays the same when the mode changes, and it is part of the text compared here.
    QCOMPARE(button->text(), QStringLiteral("Normaler &Modus"));
    QVERIFY(!WindowDriver::entryFlow(window)->isExpertMode());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("Experten&modus"));
    QVERIFY(!!WindowDriver::entryFlow(window)->isExpertMode());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("Normaler &Modus"));
    QVERIFY(!WindowDriver::entryFlow(window)->isExpertMode());

    // Only the exact expert text means expert mode.
    button->setText(QStringLiteral("experten modus"));
    QVERIFY(!WindowDriver::entryFlow(window)->isExpertMode());
}

void TestDrop::expertModeOpensEntryDialog()
{
    auto window = windowWithEntries(3);
    const QString tabFile = IniStore::tabFilePath(QStringLiteral("Tools"));
    WindowDriver::button(*window, "pushButton_3")->click();

    const QString path = m_dir->touch(QStringLiteral("Tools/Foo.Bar.exe"));
    QString shownName, shownPath, shownId;
    // Runs while the dialog is open and copies the field contents into the variables above,
    // because the dialog may be gone by the time they are compared. They are captured by reference
    // and must outlive the drop.
    m_answerer->then([&](QWidget *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        auto *program = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"));
        auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_3"));
        // Here "pushButton_2" saves. In the companion dialog the button of the same name cancels.
        auto *save = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"));
        if (name && program && id) {
            shownName = name->text();
            shownPath = program->text();
            shownId = id->text();
        }
        // Without a save button the dialog is closed instead, so that its modal loop ends. The
        // test then fails in the comparisons below and doesn't hang.
        if (save)
            save->click();
        else
            dialog->close();
    });
    // The results are compared right after this call without waiting, so the dialog has to be
    // dealt with before drop() returns.
    const DragAnswer answer = drop(*window, fileDrop({path}));

    // The dialog opens once the drop has returned, so the source is not kept waiting.
    QCOMPARE(answer.drop, Qt::CopyAction);
    QVERIFY(!answer.modalDuringDrop);
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().first().objectName, QStringLiteral("ConfAddDialog"));
    QCOMPARE(shownName, QStringLiteral("Foo"));
    QCOMPARE(shownPath, path);
    // Three entries exist, so the dialog offers 4 as the number of the new one. Unlike the key in
    // the file it has no leading zero.
    QCOMPARE(shownId, QStringLiteral("4"));
    // Entry number 4 has list index 3. value() gives an empty string if the list is too short, so
    // a missing entry shows up as a failed comparison and not as a crash.
    QCOMPARE(IniStore::entryValues(tabFile).value(4 - 1), QStringLiteral("Foo|") + path + "||");
    QCOMPARE(currentNames(*window), (QStringList{"P1", "P2", "P3", "Foo"}));

    // Back in normal mode the next drop is written at once, without a dialog.
    WindowDriver::button(*window, "pushButton_3")->click();
    const QString second = m_dir->touch(QStringLiteral("Tools/bar.exe"));
    drop(*window, fileDrop({second}));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(IniStore::entryValues(tabFile).value(5 - 1), QStringLiteral("Bar|") + second + "||");
    QCOMPARE(currentNames(*window).last(), QStringLiteral("Bar"));
}

void TestDrop::dropGoesToShownTab()
{
    // Three tabs and not one tab file. The drop has to create the file of the shown tab, at index
    // 2, and its entry is the first one. The files of the other tabs must not appear.
    m_dir->writeMainIni({QStringLiteral("Internet"), QStringLiteral("Tools"), QStringLiteral("Spiele")});
    MainWindow window;
    WindowDriver::tabs(window)->setCurrentIndex(2);
    const QString path = m_dir->touch(QStringLiteral("game.exe"));
    drop(window, fileDrop({path}));

    QCOMPARE(IniStore::entryValues(IniStore::tabFilePath(QStringLiteral("Spiele"))),
             QStringList{QStringLiteral("Game|") + path + "||"});
    QVERIFY(!QFile::exists(IniStore::tabFilePath(QStringLiteral("Internet"))));
    QVERIFY(!QFile::exists(IniStore::tabFilePath(QStringLiteral("Tools"))));
}

void TestDrop::dropWithoutTabsIsIgnored()
{
    // A main.ini that lists no tab at all leaves the window without a tab.
    m_dir->writeMainIni({});
    // A value outside the TabControl group: main.ini gets some content but still names no tab.
    QSettings(IniStore::mainIniPath(), QSettings::IniFormat).setValue(QStringLiteral("Size/width"), 0);
    MainWindow window;
    QCOMPARE(WindowDriver::tabs(window)->count(), 0);
    const QString path = m_dir->touch(QStringLiteral("tool.exe"));
    // Listed after tool.exe was created, so that the comparison at the end notices only files
    // written because of the drop.
    const QStringList before = QDir::current().entryList(QDir::Files);
    drop(window, fileDrop({path}));
    // Calls the entry flow directly, past the handling of drag events. It must cope with the
    // missing tab by itself and may neither show a message nor write a file.
    WindowDriver::entryFlow(window)->addDropped(path);
    QVERIFY(m_answerer->seen().isEmpty());
    QCOMPARE(QDir::current().entryList(QDir::Files), before);
}

QTEST_MAIN(TestDrop)
#include "tst_drop.moc"
