// "Einstellungen …": the dialog shows what main.ini holds, stores what the
// user chooses in [Einstellungen] and the window applies it; a damaged
// value falls back with a notice; the resets keep the group.

#include "inistore.h"
#include "launchersettings.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "usehistory.h"
#include "windowdriver.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(LauncherSettings)

namespace {
// The name must match the dialog's object name exactly. For an unknown name findChild gives null,
// and the callers use the result without asking.
QCheckBox *box(QWidget *dialog, const char *name)
{
    return dialog->findChild<QCheckBox *>(QLatin1String(name));
}

QKeySequenceEdit *keyEdit(QWidget *dialog)
{
    return dialog->findChild<QKeySequenceEdit *>(QStringLiteral("keyEdit"));
}

// What the dialog shows, as settings.
LauncherSettings shown(QWidget *dialog)
{
    // The values are filled in by position, so their order must follow the fields of
    // LauncherSettings. PortableText gives "Ctrl+Alt+K" whatever the language of the system, which
    // is the form the tests store and compare.
    return LauncherSettings{keyEdit(dialog)->keySequence().toString(QKeySequence::PortableText),
                box(dialog, "trayIconBox")->isChecked(), box(dialog, "closeToTrayBox")->isChecked(),
                box(dialog, "hideAfterStartBox")->isChecked()};
}

// Finds the button by its exact label. With another label nothing is clicked and the dialog stays
// as it is.
void pressOk(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK"))
            button->click();
    }
}

// Looks the item up by its exact text in the menu of pushButton_5. The result is null when no item
// matches, and callers trigger it directly, so a renamed menu item has to be renamed here too.
QAction *standardItem(const MainWindow &window, const QString &text)
{
    for (QAction *item : WindowDriver::button(window, "pushButton_5")->menu()->actions()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// How often the history counts the entry of that name started.
qint64 startsOf(const QString &name)
{
    const QList<UseHistory::Use> uses = UseHistory::read(UseHistory::filePath());
    // The key is made of three parts, and the first and last are fixed to what
    // clearingTheHistoryIsUndoable records. An entry that is not in the history counts as 0
    // starts.
    const UseHistory::Use *use = UseHistory::find(uses, {QStringLiteral("Tools"), name, QStringLiteral("p.exe")});
    return use ? use->starts : 0;
}
} // namespace

// Each test writes main.ini before it creates its MainWindow, so the window starts from a known
// state. Most then go through openSettings and compare the stored file with what was done in the
// dialog.
class TestSettingsDialog : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void showsWhatIsStoredAndStoresTheChoice();
    void keyIsOneCombination();
    void cancelLeavesTheFile();
    void damagedValueFallsBackWithANotice();
    void standardResetsKeepTheSettings();
    void closingEndsWithoutANotificationArea_data();
    void closingEndsWithoutANotificationArea();
    void clearingTheHistoryIsUndoable();
    void keyFieldRefusesAndCancels_data();
    void keyFieldRefusesAndCancels();

private:
    // Opens the dialog from the "Standard" menu and runs `answer` on it.
    void openSettings(const MainWindow &window, const std::function<void(QWidget *)> &answer);
};

// The answer is registered before the menu item is triggered, so it is in place when the dialog
// appears. QTRY_VERIFY keeps events running until the dialog was met. If that fails, it returns
// from this helper alone and the calling test goes on to its own comparisons.
void TestSettingsDialog::openSettings(const MainWindow &window, const std::function<void(QWidget *)> &answer)
{
    bool met = false;
    m_answerer->then([&met, answer](QWidget *dialog) {
        met = dialog->objectName() == QLatin1String("SettingsDialog");
        answer(dialog);
    });
    standardItem(window, QStringLiteral("Einstellungen …"))->trigger();
    QTRY_VERIFY(met);
}

void TestSettingsDialog::showsWhatIsStoredAndStoresTheChoice()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    const LauncherSettings stored = LauncherSettings{QStringLiteral("Ctrl+Alt+K"), true, true, true};
    QVERIFY(IniStore::writeLauncherSettings(IniStore::mainIniPath(), stored));
    MainWindow window;

    // The lambda only collects values; they are compared after it. A failing QCOMPARE inside would
    // return from the lambda alone, before OK is pressed, and leave the dialog open.
    LauncherSettings before;
    bool closeEnabledAfter = true;
    openSettings(window, [&](QWidget *dialog) {
        before = shown(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("noKeyButton"))->click();
        box(dialog, "trayIconBox")->setChecked(false);
        closeEnabledAfter = box(dialog, "closeToTrayBox")->isEnabled();
        box(dialog, "hideAfterStartBox")->setChecked(false);
        pressOk(dialog);
    });
    QCOMPARE(before, stored);
    // Closing into a tray that is not shown is not offered.
    QVERIFY(!closeEnabledAfter);
    // Unticking the icon disables the close box but keeps its tick, so closeToTray is stored as
    // true while the icon is false.
    const LauncherSettings chosen = LauncherSettings{QString(), false, true, false};
    QCOMPARE(IniStore::launcherSettings(IniStore::mainIniPath()), chosen);
    // Having no key is written as a word of its own, and reads back as an empty globalKey.
    QVERIFY(WorkDirFixture::readFile(IniStore::mainIniPath()).contains("Taste=Keine"));

    LauncherSettings again;
    // A second opening in the same window must show the new choice, not the values the window
    // started with.
    openSettings(window, [&again](QWidget *dialog) {
        again = shown(dialog);
        static_cast<QDialog *>(dialog)->reject();
    });
    QCOMPARE(again, chosen);
}

void TestSettingsDialog::keyIsOneCombination()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    MainWindow window;
    QString recorded;
    openSettings(window, [&recorded](QWidget *dialog) {
        QKeySequenceEdit *edit = keyEdit(dialog);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        // The second combination replaces the first. A plain QKeySequenceEdit would collect both
        // and give "Ctrl+Alt+K, Ctrl+Shift+L".
        QTest::keyClick(edit, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        recorded = edit->keySequence().toString(QKeySequence::PortableText);
        pressOk(dialog);
    });
    QCOMPARE(recorded, QStringLiteral("Ctrl+Shift+L"));
    QCOMPARE(IniStore::launcherSettings(IniStore::mainIniPath()).globalKey, QStringLiteral("Ctrl+Shift+L"));
}

void TestSettingsDialog::cancelLeavesTheFile()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    MainWindow window;
    // Taken after the window is built, so that anything written during its start does not count as
    // a change made by the dialog.
    const QByteArray before = WorkDirFixture::readFile(IniStore::mainIniPath());
    openSettings(window, [](QWidget *dialog) {
        box(dialog, "trayIconBox")->setChecked(false);
        static_cast<QDialog *>(dialog)->reject();
    });
    QCOMPARE(WorkDirFixture::readFile(IniStore::mainIniPath()), before);
}

void TestSettingsDialog::damagedValueFallsBackWithANotice()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    // The group is added behind the existing content, so the tab list stays valid and just these
    // two values are unusable.
    m_dir->touch(QStringLiteral("main.ini"), WorkDirFixture::readFile(IniStore::mainIniPath())
                                                 + "[Einstellungen]\nTaste=Strg+Fliege\nInfobereich=nein danke\n");
    // Set before the window exists, because the notice comes from its start and needs someone to
    // press OK.
    m_answerer->pressBox(QMessageBox::Ok);
    MainWindow window;
    QTRY_COMPARE(m_answerer->boxTexts().size(), 1);
    const QString file = QDir::toNativeSeparators(IniStore::mainIniPath());
    const QString told = QStringLiteral("In „%1“ ist der Wert von „%2“ unter [Einstellungen] unbrauchbar; bis die "
                                        "Einstellungen gespeichert werden, gilt die Voreinstellung.");
    // Both notices share one box, key first and icon second, with an empty line between them.
    QCOMPARE(m_answerer->boxTexts().first(), told.arg(file, QStringLiteral("Taste")) + QStringLiteral("\n\n")
                                                 + told.arg(file, QStringLiteral("Infobereich")));

    LauncherSettings shownThen;
    openSettings(window, [&shownThen](QWidget *dialog) {
        shownThen = shown(dialog);
        static_cast<QDialog *>(dialog)->reject();
    });
    QCOMPARE(shownThen, LauncherSettings());
    // Told once: opening the dialog read the file again without a second box.
    QCOMPARE(m_answerer->boxTexts().size(), 1);
}

void TestSettingsDialog::standardResetsKeepTheSettings()
{
    // A single tab of the user's own gives the tab reset something to replace.
    m_dir->writeMainIni({QStringLiteral("Meine")});
    const LauncherSettings stored = LauncherSettings{QStringLiteral("Meta+F9"), false, false, false};
    QVERIFY(IniStore::writeLauncherSettings(IniStore::mainIniPath(), stored));
    MainWindow window;
    standardItem(window, QStringLiteral("Standardgröße"))->trigger();
    // Checked after each reset, so a failure tells which of the two lost the group.
    QCOMPARE(IniStore::launcherSettings(IniStore::mainIniPath()), stored);
    standardItem(window, QStringLiteral("Standard-Tabs"))->trigger();
    QCOMPARE(WindowDriver::tabTitles(window), IniStore::defaultTabNames());
    QCOMPARE(IniStore::launcherSettings(IniStore::mainIniPath()), stored);
}

void TestSettingsDialog::closingEndsWithoutANotificationArea_data()
{
    QTest::addColumn<bool>("closeToTray");
    QTest::newRow("Voreinstellung") << false;
    // Only an icon the user can click may stand in for the window.
    QTest::newRow("weiterlaufen gewählt, kein Infobereich") << true;
}

void TestSettingsDialog::closingEndsWithoutANotificationArea()
{
    QFETCH(bool, closeToTray);
    m_dir->writeMainIni({QStringLiteral("Tools")});
    LauncherSettings settings;
    settings.closeToTray = closeToTray;
    QVERIFY(IniStore::writeLauncherSettings(IniStore::mainIniPath(), settings));
    MainWindow window;
    window.show();
    QSignalSpy ended(&window, &MainWindow::ended);
    // close() returns true only when the window accepts the close event; a window that refused it
    // in order to live on in the tray would give false.
    QVERIFY(window.close());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!window.isVisible());
}

void TestSettingsDialog::clearingTheHistoryIsUndoable()
{
    m_dir->writeMainIni({QStringLiteral("Tools")});
    const QString file = UseHistory::filePath();
    const UseHistory::Key editor{QStringLiteral("Tools"), QStringLiteral("Editor"), QStringLiteral("p.exe")};
    const UseHistory::Key browser{QStringLiteral("Tools"), QStringLiteral("Browser"), QStringLiteral("p.exe")};
    // Three starts of one key add up in one entry, so Editor stands at 3 and Browser at 1.
    for (int i = 0; i < 3; ++i)
        QVERIFY(UseHistory::record(file, editor, QDateTime::currentMSecsSinceEpoch()));
    QVERIFY(UseHistory::record(file, browser, QDateTime::currentMSecsSinceEpoch()));
    const QByteArray mainBefore = WorkDirFixture::readFile(IniStore::mainIniPath());
    MainWindow window;

    // Pressed, then cancelled: nothing happens.
    openSettings(window, [](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("clearHistoryButton"))->click();
        static_cast<QDialog *>(dialog)->reject();
    });
    QCOMPARE(startsOf(QStringLiteral("Editor")), qint64(3));

    bool noteShown = false;
    openSettings(window, [&noteShown](QWidget *dialog) {
        auto *clear = dialog->findChild<QPushButton *>(QStringLiteral("clearHistoryButton"));
        clear->click();
        // Read while the dialog is open, since isVisible() is false for a label in a closed
        // dialog.
        noteShown = !clear->isEnabled() && dialog->findChild<QLabel *>(QStringLiteral("historyNote"))->isVisible();
        pressOk(dialog);
    });
    QVERIFY(noteShown);
    QVERIFY(UseHistory::read(file).isEmpty());
    // Nothing else goes with it.
    QVERIFY(WorkDirFixture::readFile(IniStore::mainIniPath()).startsWith(mainBefore));

    // Taken back, merged with a start counted meanwhile (by another launcher).
    QVERIFY(UseHistory::record(file, editor, QDateTime::currentMSecsSinceEpoch()));
    // Undo is the first item of the menu and redo the second. value() gives null instead of
    // failing an assertion when the index is out of range.
    QAction *undo = WindowDriver::button(window, "pushButton_5")->menu()->actions().value(0);
    QVERIFY2(undo->text().contains(QStringLiteral("Verlauf löschen")), qPrintable(undo->text()));
    undo->trigger();
    // The 3 starts brought back plus the 1 recorded after clearing make 4. Browser had no new
    // start and returns to 1.
    QCOMPARE(startsOf(QStringLiteral("Editor")), qint64(4));
    QCOMPARE(startsOf(QStringLiteral("Browser")), qint64(1));
    // And done again.
    WindowDriver::button(window, "pushButton_5")->menu()->actions().value(1)->trigger();
    // Redo also removes the start that was recorded between clearing and undo.
    QVERIFY(UseHistory::read(file).isEmpty());
}

void TestSettingsDialog::keyFieldRefusesAndCancels_data()
{
    // Key and modifiers travel as int, which QTest can store without a registered type; the test
    // casts them back.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");   // the dialog is closed after the key and OK
    QTest::addColumn<QString>("stored"); // the key in main.ini then
    QTest::newRow("Esc cancels, never the key") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true
                                                << "Ctrl+Alt+K";
    QTest::newRow("a letter alone is refused before saving")
        << int(Qt::Key_K) << int(Qt::NoModifier) << false << "Ctrl+Alt+K";
    QTest::newRow("a usable key is stored") << int(Qt::Key_J) << int(Qt::ControlModifier | Qt::AltModifier)
                                            << true << "Ctrl+Alt+J";
}

// Esc in the key field cancels the dialog; a key that can never be the key
// is refused in the dialog, which stays open and says why; the warning goes
// as soon as another key is chosen.
void TestSettingsDialog::keyFieldRefusesAndCancels()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    m_dir->writeMainIni({QStringLiteral("Tools")});
    QVERIFY(IniStore::writeLauncherSettings(IniStore::mainIniPath(),
                                            LauncherSettings{QStringLiteral("Ctrl+Alt+K"), true, false, true}));
    MainWindow window;
    bool closed = false;
    QString note;
    // Starts non-empty, so the comparison with an empty string passes only if the note was really
    // looked at again.
    QString noteAfterAnotherKey = QStringLiteral("<not asked>");
    openSettings(window, [&](QWidget *dialog) {
        auto *settings = static_cast<QDialog *>(dialog);
        QTest::keyClick(keyEdit(dialog), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Esc has already closed the dialog here; pressing OK as well would no longer test Esc
        // alone.
        if (settings->isVisible())
            pressOk(dialog);
        closed = !settings->isVisible();
        if (closed)
            return;
        const auto *keyNote = dialog->findChild<QLabel *>(QStringLiteral("keyNote"));
        note = keyNote->isVisible() ? keyNote->text() : QString();
        // Ctrl+Alt+L is usable, so the warning must go. The dialog is then rejected, and main.ini
        // still holds Ctrl+Alt+K.
        QTest::keyClick(keyEdit(dialog), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        noteAfterAnotherKey = keyNote->isVisible() ? keyNote->text() : QString();
        settings->reject();
    });
    QCOMPARE(closed, closes);
    QCOMPARE(IniStore::launcherSettings(IniStore::mainIniPath()).globalKey, stored);
    if (!closes) {
        QVERIFY2(note.contains(QStringLiteral("Strg oder Alt")), qPrintable(note));
        QCOMPARE(noteAfterAnotherKey, QString());
    }
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
