/*
 * Tests the info dialog alone and as opened from the main window. The first tests build an
 * InfoDialog directly and look at its form, its help text and its close button. The last two open
 * it with the window's "pushButton_6", with answers queued beforehand, and follow the lifetime of
 * the dialog: it is reused between openings and destroyed together with the window.
 */
#include "infodialog.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "platformlook.h"
#include "windowdriver.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

class TestInfoDialog : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void form();
    void helpTextExactlyAsWritten();
    void schliessenCloses();
    void openedTwiceIsTheSameModalDialog();
    void dialogGoesWithTheWindow();
};

void TestInfoDialog::form()
{
    // With the font the launcher takes on this platform.
    PlatformLook::apply();
    // Built after PlatformLook::apply(), so that the sizes checked below come from the font set
    // there.
    InfoDialog dialog;
    QCOMPARE(dialog.objectName(), QString("Info"));
    QCOMPARE(dialog.windowTitle(), QString("Info"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Fixed on every platform, not only where the Windows hint is honoured.
    const QSize size = dialog.size();
    // Asks for 300 more in width and 150 more in height; a dialog of fixed size has to ignore
    // both.
    dialog.resize(size + QSize(300, 150));
    QCOMPARE(dialog.size(), size);

    // The text above, "Schließen" below it, both whole inside the dialog.
    auto *button = dialog.findChild<QPushButton *>("pushButton");
    auto *label = dialog.findChild<QLabel *>("label");
    QVERIFY(button && label);
    QCOMPARE(button->text(), QString("Schließen"));
    QVERIFY(dialog.rect().contains(button->geometry()));
    QVERIFY(dialog.rect().contains(label->geometry()));
    QVERIFY(label->geometry().bottom() <= button->geometry().top());
    // A label narrower than its size hint would not show its text as laid out.
    QVERIFY(label->sizeHint().width() <= label->width());
}

void TestInfoDialog::helpTextExactlyAsWritten()
{
    InfoDialog dialog;
    auto *label = dialog.findChild<QLabel *>("label");
    QVERIFY(label);
    // QLabel decides by this same test, in its default text format, whether to render markup or
    // show the tags as plain text.
    QVERIFY(Qt::mightBeRichText(label->text()));

    // Read as the user reads it: four paragraphs, German quotes around the
    // keys and the names of buttons and menu items, services called
    // "Dienste" and never by the helper's name.
    QTextDocument document;
    document.setHtml(label->text());
    // Text and spacer blocks alternate: the paragraphs are blocks 0, 2, 4 and 6, the empty ones 1,
    // 3, 5 and 7.
    QCOMPARE(document.blockCount(), 8);
    QVERIFY(document.findBlockByNumber(0).text().startsWith(
        QString("Zerivurad ist ein Tabprogramm, mit dem sich verschiedene ausführbare Dateien starten lassen.")));
    QVERIFY(document.findBlockByNumber(2).text().startsWith("Mit der Tastenkombination „Strg+T“"));
    const QString all = document.toPlainText();
    // The literals hold German quotes and umlauts, so they are converted explicitly from UTF-8
    // before the search.
    for (const char *named : {"„Strg+B“", "„Strg+M“", "„Strg+F“", "„Strg+Z“", "Drag-and-drop", "„Hinzufügen“",
                              "„Expertenmodus“", "„Nur das Programm starten“", "„Starten“", "Dienste"})
        QVERIFY2(all.contains(QString::fromUtf8(named)), named);
    // The straight quote is listed so that it cannot slip in beside the German ones.
    for (const char *never : {"Virivuz", "\"", "Experten Modus", "Drag und Drop"})
        QVERIFY2(!all.contains(QString::fromUtf8(never)), never);
    for (const int empty : {1, 3, 5, 7})
        QVERIFY(document.findBlockByNumber(empty).text().trimmed().isEmpty());
}

void TestInfoDialog::schliessenCloses()
{
    InfoDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QPushButton *>("pushButton")->click();
    QVERIFY(!dialog.isVisible());
}

void TestInfoDialog::openedTwiceIsTheSameModalDialog()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QList<QWidget *> shown;
    // Notes the widget before checking it, so that the two openings can be compared afterwards.
    // The vector is captured by reference and outlives both clicks.
    auto pressSchliessen = [&shown](QWidget *widget) {
        shown << widget;
        QVERIFY(widget->isModal());
        QCOMPARE(widget->windowModality(), Qt::ApplicationModal);
        widget->findChild<QPushButton *>("pushButton")->click();
    };
    // One answer serves one opening, so two are queued for the two clicks.
    m_answerer->then(pressSchliessen);
    m_answerer->then(pressSchliessen);

    // Opened twice, it is the same dialog both times, closed by "Schließen".
    WindowDriver::button(window, "pushButton_6")->click();
    WindowDriver::button(window, "pushButton_6")->click();
    QCOMPARE(shown.size(), 2);
    // Equal pointers mean that closing only hid the dialog and the second click showed it again.
    QCOMPARE(shown.at(0), shown.at(1));
    QVERIFY(!shown.at(0)->isVisible());
    // "Schließen" ends the dialog as rejected, the same result as reject() gives.
    QCOMPARE(qobject_cast<QDialog *>(shown.at(0))->result(), int(QDialog::Rejected));
    QCOMPARE(m_answerer->seen().at(0).objectName, QString("Info"));
}

void TestInfoDialog::dialogGoesWithTheWindow()
{
    // Declared outside the inner block, so it can still be asked after the window is gone; a
    // QPointer becomes null when its object is deleted.
    QPointer<QDialog> dialog;
    {
        MainWindow window;
        m_answerer->then([&dialog](QWidget *widget) {
            dialog = qobject_cast<QDialog *>(widget);
            dialog->reject();
        });
        WindowDriver::button(window, "pushButton_6")->click();
        // Without this check the final isNull() would also pass if no dialog had ever opened.
        QVERIFY(dialog);
        QCOMPARE(m_answerer->pending(), 0);
    }
    QVERIFY(dialog.isNull());
}

QTEST_MAIN(TestInfoDialog)
#include "tst_infodialog.moc"
