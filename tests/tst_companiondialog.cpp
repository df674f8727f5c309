/*
 * Drives CompanionDialog and its CompanionPage tabs and checks what they show and hand back. The
 * dialog tests write a main.ini and tab files, let loadPrograms() turn them into pages of
 * checkboxes, tick boxes and click a button. Names and paths of the ticked programs are then read
 * from companionText() and companionPaths(), after the dialog has been accepted or rejected. Two
 * tests use a page on its own, without any ini file. Widgets are looked up by object name, so
 * renaming one in the dialog or page breaks the lookups here.
 */
#include "companiondialog.h"
#include "companionpage.h"
#include "inistore.h"
#include "launchertestcase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots as tests, in the order of declaration. A slot ending in _data is
// no test but fills the table of rows for the slot it is named after. m_dir, which writes the ini
// files, and m_answerer, which deals with modal windows, come from LauncherTestCase.
class TestCompanionDialog : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void pageFormHasSeventeenRowsOfThree();
    void pageHidesEveryBoxUntilAProgramIsPut();
    void defaultTabsGiveTwelveEmptyPages();
    void programsAppearOnTheirBoxes_data();
    void programsAppearOnTheirBoxes();
    void checkedProgramsFollowTabAndEntryOrder();
    void emptyNamesAddOnlySeparators_data();
    void emptyNamesAddOnlySeparators();
    void valueWithoutFieldsGetsNoBox();
    void missingFilesGiveNoPagesOrEmptyPages();
    void buttonsAcceptAndReject();

private:
    static QCheckBox *box(QWidget *page, int index);
    static QTabWidget *pages(CompanionDialog &dialog);
    static QString boxName(int index);
};

QString TestCompanionDialog::boxName(int index)
{
    // The first box has no number and the second is already _2, so index 0 gives "checkBox", 1
    // gives "checkBox_2" and 49 gives "checkBox_50". There is no "checkBox_1".
    return index == 0 ? QStringLiteral("checkBox") : QStringLiteral("checkBox_%1").arg(index + 1);
}

QCheckBox *TestCompanionDialog::box(QWidget *page, int index)
{
    // Gives null when the page has no box of that name. The callers use the result unchecked;
    // pageFormHasSeventeenRowsOfThree() is the test that proves all fifty exist.
    return page->findChild<QCheckBox *>(boxName(index));
}

QTabWidget *TestCompanionDialog::pages(CompanionDialog &dialog)
{
    return dialog.findChild<QTabWidget *>();
}

void TestCompanionDialog::pageFormHasSeventeenRowsOfThree()
{
    CompanionPage page;
    QCOMPARE(page.objectName(), QStringLiteral("CheckWidget"));
    QCOMPARE(page.size(), QSize(679, 510));
    // Names in the order of the rows from top to bottom. Their numbers follow no sequence, so the
    // order of this list is what the test compares.
    const QStringList rowNames = {
        "horizontalLayout",    "horizontalLayout_5",  "horizontalLayout_8",  "horizontalLayout_9",
        "horizontalLayout_10", "horizontalLayout_11", "horizontalLayout_14", "horizontalLayout_25",
        "horizontalLayout_24", "horizontalLayout_15", "horizontalLayout_23", "horizontalLayout_16",
        "horizontalLayout_22", "horizontalLayout_21", "horizontalLayout_20", "horizontalLayout_19",
        "horizontalLayout_18"};
    auto *column = page.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
    QVERIFY(column);
    // The rows, then the stretch that packs them at the top.
    QCOMPARE(column->count(), rowNames.size() + 1);
    QVERIFY(column->itemAt(rowNames.size())->spacerItem());
    QVERIFY(column->itemAt(rowNames.size())->expandingDirections() & Qt::Vertical);
    for (int r = 0; r < rowNames.size(); ++r)
        QCOMPARE(column->itemAt(r)->layout()->objectName(), rowNames.at(r));

    // Boxes fill the rows from left to right: box k sits in row k / 3 at place k % 3. Box 4 is in
    // row 1, place 1; the last one, 49, is in row 16, place 1. Seventeen rows have 51 places,
    // which leaves one over for the spacer checked below.
    for (int k = 0; k < 50; ++k) {
        QCheckBox *b = box(&page, k);
        QVERIFY2(b, qPrintable(boxName(k)));
        QCOMPARE(b->text(), QStringLiteral("CheckBox"));
        QVERIFY(!b->isChecked());
        QLayout *row = column->itemAt(k / 3)->layout();
        QCOMPARE(row->indexOf(b), k % 3);
    }
    QLayout *last = column->itemAt(16)->layout();
    QCOMPARE(last->count(), 3);
    QSpacerItem *spacer = last->itemAt(2)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(220, 20));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
}

void TestCompanionDialog::pageHidesEveryBoxUntilAProgramIsPut()
{
    CompanionPage page;
    // isHidden() tells whether the box itself was hidden. isVisible() would be false for every box
    // here, because the page is never shown.
    for (int k = 0; k < 50; ++k)
        QVERIFY(box(&page, k)->isHidden());
    // Indexes count from 0, so 4 means the box "checkBox_5". The values 50 and -1 lie just outside
    // the range 0 to 49 on either side and must change no box.
    page.showProgram(QStringLiteral("Editor"), 4);
    page.showProgram(QStringLiteral("Nowhere"), 50);
    page.showProgram(QStringLiteral("Nowhere"), -1);
    for (int k = 0; k < 50; ++k)
        QCOMPARE(box(&page, k)->isHidden(), k != 4);
    QCOMPARE(box(&page, 4)->text(), QStringLiteral("Editor"));
}

void TestCompanionDialog::defaultTabsGiveTwelveEmptyPages()
{
    IniStore::writeDefaultTabs(IniStore::mainIniPath());
    CompanionDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Auswahl"));
    // Qt adds the title bar hints of a plain window to the one flag given.
    QVERIFY(dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // windowType() masks out the hint flags and leaves the kind of window alone, so this holds
    // whatever title bar hints are added.
    QCOMPARE(dialog.windowType(), Qt::Window);
    // A window manager may not resize it either.
    QCOMPARE(dialog.minimumSize(), QSize(716, 579));
    QCOMPARE(dialog.maximumSize(), QSize(716, 579));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Bitte die Programme auswählen, die mitgestartet werden sollen:"));
    dialog.loadPrograms(IniStore::mainIniPath());

    QTabWidget *tabs = pages(dialog);
    QVERIFY(tabs);
    const QStringList names = IniStore::defaultTabNames();
    QCOMPARE(tabs->count(), 12);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(tabs->tabText(i), names.at(i));
        QVERIFY(qobject_cast<CompanionPage *>(tabs->widget(i)));
        for (int k = 0; k < 50; ++k)
            QVERIFY(box(tabs->widget(i), k)->isHidden());
    }
    // The click works without exec(): accept() sets the result even if the dialog was never shown.
    // With no box ticked, both strings must stay empty although the dialog was accepted.
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.companionText(), QString());
    QCOMPARE(dialog.companionPaths(), QString());
}

void TestCompanionDialog::programsAppearOnTheirBoxes_data()
{
    // Fewer programs than boxes, exactly as many, and two more than a page can hold. The row with
    // 52 makes sure that surplus entries neither disturb the fifty boxes nor crash the page.
    QTest::addColumn<int>("programs");
    QTest::newRow("seven") << 7;
    QTest::newRow("fifty") << 50;
    QTest::newRow("fifty-two, the rest unreachable") << 52;
}

void TestCompanionDialog::programsAppearOnTheirBoxes()
{
    QFETCH(int, programs);
    QStringList entries;
    // arg() replaces both %1 with the same number, so i = 7 gives "P7|C:/p/7.exe||". Name and path
    // carry the number, which lets a mix-up between boxes show.
    for (int i = 1; i <= programs; ++i)
        entries << QStringLiteral("P%1|C:/p/%1.exe||").arg(i);
    m_dir->writeMainIni({QStringLiteral("Eins")});
    m_dir->writeTab(QStringLiteral("Eins"), entries);

    CompanionDialog dialog;
    dialog.loadPrograms(IniStore::mainIniPath());
    QWidget *page = pages(dialog)->widget(0);
    for (int k = 0; k < 50; ++k) {
        // With 7 programs, boxes 0 to 6 are shown and 7 to 49 hidden. With 50 or 52 the condition
        // is never true and all boxes are shown.
        QCOMPARE(box(page, k)->isHidden(), k >= programs);
        if (k < programs)
            QCOMPARE(box(page, k)->text(), QStringLiteral("P%1").arg(k + 1));
    }
    // The last box that has a program still hands back its own path.
    const int last = qMin(programs, 50) - 1;
    // For 52 programs qMin() gives 50 and last becomes 49, so the expected result is "P50" with
    // "C:/p/50.exe". For 7 programs it is box 6 and "P7".
    box(page, last)->setChecked(true);
    dialog.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(dialog.companionText(), QStringLiteral("P%1").arg(last + 1));
    QCOMPARE(dialog.companionPaths(), QStringLiteral("C:/p/%1.exe").arg(last + 1));
}

void TestCompanionDialog::checkedProgramsFollowTabAndEntryOrder()
{
    // The order of the names in main.ini is the order of the tabs, and is not alphabetical here,
    // so sorted tabs would be noticed.
    m_dir->writeMainIni({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")});
    m_dir->writeTab(QStringLiteral("Eins"), {"Alpha|C:/a/alpha.exe||", "Beta|C:/b/beta.exe|svc|"});
    m_dir->writeTab(QStringLiteral("Zwei"), {"Alpha|C:/z/alpha.exe||"});
    m_dir->writeTab(QStringLiteral("Drei"), {"Gamma|D:/g/gamma.lnk||", "Delta|D:/d.exe||"});

    CompanionDialog dialog;
    dialog.loadPrograms(IniStore::mainIniPath());
    QTabWidget *tabs = pages(dialog);
    QCOMPARE(tabs->count(), 3);
    // Same name on two tabs: both pages offer it.
    QCOMPARE(box(tabs->widget(1), 0)->text(), QStringLiteral("Alpha"));
    // Ticked from the last tab to the first on purpose: the result has to follow the tabs and
    // entries, "Beta" before "Gamma", and not the order of the clicks.
    box(tabs->widget(2), 0)->setChecked(true);
    box(tabs->widget(0), 1)->setChecked(true);

    // The answer must be queued before exec(), which blocks until the dialog is closed.
    m_answerer->then([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.companionText(), QStringLiteral("Beta;Gamma"));
    // Names are joined with ";" but paths with "?". Code that splits these strings again has to
    // use the matching separator for each.
    QCOMPARE(dialog.companionPaths(), QStringLiteral("C:/b/beta.exe?D:/g/gamma.lnk"));
}

void TestCompanionDialog::emptyNamesAddOnlySeparators_data()
{
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("paths");
    // A separator is added only once there is text in front of it. An empty name followed by
    // "Mitte" gives "Mitte", while "Mitte" followed by an empty name gives "Mitte;". Paths are
    // never empty here and always give two parts, so the number of names can be smaller than the
    // number of paths and the two lists can't be matched by position.
    QTest::newRow("empty name first") << QList<int>{0, 1} << "Mitte" << "C:/leer1.exe?C:/mitte.exe";
    QTest::newRow("empty name later") << QList<int>{1, 2} << "Mitte;" << "C:/mitte.exe?C:/leer2.exe";
    QTest::newRow("only empty names") << QList<int>{0, 2} << "" << "C:/leer1.exe?C:/leer2.exe";
}

void TestCompanionDialog::emptyNamesAddOnlySeparators()
{
    QFETCH(QList<int>, checked);
    QFETCH(QString, names);
    QFETCH(QString, paths);
    m_dir->writeMainIni({QStringLiteral("Eins")});
    m_dir->writeTab(QStringLiteral("Eins"), {"|C:/leer1.exe||", "Mitte|C:/mitte.exe||", "|C:/leer2.exe||"});

    CompanionDialog dialog;
    dialog.loadPrograms(IniStore::mainIniPath());
    QWidget *page = pages(dialog)->widget(0);
    for (int k : checked)
        box(page, k)->setChecked(true);
    // The page is asked directly first. With a single tab the dialog has nothing to join, so its
    // own strings must equal those of the page.
    const QPair<QString, QString> own = qobject_cast<CompanionPage *>(page)->checkedPrograms();
    QCOMPARE(own.first, names);
    QCOMPARE(own.second, paths);
    dialog.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(dialog.companionText(), names);
    QCOMPARE(dialog.companionPaths(), paths);
}

void TestCompanionDialog::valueWithoutFieldsGetsNoBox()
{
    m_dir->writeMainIni({QStringLiteral("Eins")});
    // "kaputt" contains no "|" and so has no fields. Its box stays hidden, but its place is kept:
    // "Drittes" remains on box 2 and doesn't move up to box 1.
    m_dir->writeTab(QStringLiteral("Eins"), {"Erstes|C:/1.exe||", "kaputt", "Drittes|C:/3.exe||"});

    CompanionDialog dialog;
    dialog.loadPrograms(IniStore::mainIniPath());
    QWidget *page = pages(dialog)->widget(0);
    QVERIFY(!box(page, 0)->isHidden());
    QVERIFY(box(page, 1)->isHidden());
    QVERIFY(!box(page, 2)->isHidden());
    box(page, 2)->setChecked(true);
    dialog.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(dialog.companionText(), QStringLiteral("Drittes"));
    QCOMPARE(dialog.companionPaths(), QStringLiteral("C:/3.exe"));
}

void TestCompanionDialog::missingFilesGiveNoPagesOrEmptyPages()
{
    {
        CompanionDialog dialog;
        // This test has written no main.ini yet, so there is no tab name to make a page from. The
        // dialog must still open and accept with empty results.
        dialog.loadPrograms(IniStore::mainIniPath());
        QCOMPARE(pages(dialog)->count(), 0);
        dialog.findChild<QPushButton *>("pushButton")->click();
        QCOMPARE(dialog.companionText(), QString());
        QCOMPARE(dialog.companionPaths(), QString());
    }
    // A tab without a tab file and one without a Path key.
    m_dir->writeMainIni({QStringLiteral("Leer")});
    // The temporary QSettings writes its value to disk when it is destroyed at the end of the
    // statement, so the dialog below already finds the second tab. Going past the fixture adds the
    // tab's name and nothing else for it.
    QSettings(IniStore::mainIniPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("TabControl/02"), QStringLiteral("Ohne"));
    CompanionDialog dialog;
    dialog.loadPrograms(IniStore::mainIniPath());
    QTabWidget *tabs = pages(dialog);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Ohne"));
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 50; ++k)
            QVERIFY(box(tabs->widget(i), k)->isHidden());
}

void TestCompanionDialog::buttonsAcceptAndReject()
{
    m_dir->writeMainIni({QStringLiteral("Eins")});
    m_dir->writeTab(QStringLiteral("Eins"), {"Alpha|C:/a.exe||"});
    CompanionDialog dialog;
    dialog.loadPrograms(IniStore::mainIniPath());
    // Ticked before cancelling, so that the empty strings below prove that a rejected dialog hands
    // back nothing even when there was a choice.
    box(pages(dialog)->widget(0), 0)->setChecked(true);

    m_answerer->then([](QWidget *w) {
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->text(), QStringLiteral("Abbrechen"));
        w->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.companionText(), QString());
    QCOMPARE(dialog.companionPaths(), QString());
}

// Supplies main() with a QApplication, which widgets need. The .moc file has to be included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCompanionDialog)
#include "tst_companiondialog.moc"
