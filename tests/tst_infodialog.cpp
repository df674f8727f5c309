#include "infodialog.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "windowdriver.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {
// Written out in full on purpose: the label must hold exactly this text.
const char *const ExpectedHelpHtml =
    "<html><head/><body>"
    "<p><span style=\" font-size:11pt;\">Tabprogramm das ermöglicht verschiedene ausführbare Dateien zu starten. </span></p>"
    "<p><span style=\" font-size:11pt;\">Außerdem ist es möglich noch zusätzlich Virivuz oder andere Programme mit zu starten.</span></p>"
    "<p><br/></p>"
    "<p><span style=\" font-size:11pt;\">Mit den Tastenkombination &quot;Strg + T&quot; wird ein neuer Tab hinzugefügt, mit &quot;Strg + B&quot; </span></p>"
    "<p><span style=\" font-size:11pt;\">wird das Programm beendet und mit &quot;Strg + M&quot; kann man die Tabreihenfolge ändern. </span></p>"
    "<p><br/></p>"
    "<p><span style=\" font-size:11pt;\">An der Tabbar links oben kann man mit dem + Zeichen ein neuer Tab hinzufügen. </span></p>"
    "<p><span style=\" font-size:11pt;\">Per &quot;Drag und Drop&quot; oder durch den Button &quot;Hinzufügen&quot; kann man ein ausführbares </span></p>"
    "<p><span style=\" font-size:11pt;\">Programm im Tab speichern. Durch den &quot;normalen Modus&quot; werden die Programme </span></p>"
    "<p><span style=\" font-size:11pt;\">einfach übernommen. Im &quot;Experten Modus&quot; wird zusätzlich ein Konfigurationsdialog </span></p>"
    "<p><span style=\" font-size:11pt;\">angezeigt in dem man den Namen, die Position in der das Programm im Tab </span></p>"
    "<p><span style=\" font-size:11pt;\">angezeigt werden soll, Virivuz und weitere Programme angeben, die beim </span></p>"
    "<p><span style=\" font-size:11pt;\">Starten des Programms mit ausgeführt werden sollen.</span></p>"
    "<p><span style=\" font-size:11pt;\">Mit der rechten Maustaste kann man die Tabnamen ändern oder falls man ein </span></p>"
    "<p><span style=\" font-size:11pt;\">Programmicon makiert hat, erscheint ein Kontextmenü in dem man das Programm</span></p>"
    "<p><span style=\" font-size:11pt;\">löschen, die Programmeigenschaften, wie Virivuz etc. anpassen kann. Außerdem </span></p>"
    "<p><span style=\" font-size:11pt;\">kann man das Programm mit &quot;Start&quot; alleine starten ohne die eventuell zusätztlich </span></p>"
    "<p><span style=\" font-size:11pt;\">angegebenen Virivuz und anderen Programme, mit &quot;Starten&quot; werden auch die </span></p>"
    "<p><span style=\" font-size:11pt;\">Virivuz und anderen Programme die angegeben wurden mit gestartet.</span></p>"
    "<p><br/></p>"
    "</body></html>";
} // namespace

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
    InfoDialog dialog;
    QCOMPARE(dialog.objectName(), QString("Info"));
    QCOMPARE(dialog.windowTitle(), QString("Info"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(!dialog.parent());
    QCOMPARE(dialog.size(), QSize(618, 653));
    QVERIFY(dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // Fixed on every platform, not only where the Windows hint is honoured.
    QCOMPARE(dialog.minimumSize(), QSize(618, 653));
    QCOMPARE(dialog.maximumSize(), QSize(618, 653));
    dialog.show();
    dialog.resize(900, 800);
    QCOMPARE(dialog.size(), QSize(618, 653));

    auto *button = dialog.findChild<QPushButton *>("pushButton");
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(272, 610, 75, 23));
    QCOMPARE(button->text(), QString("Schließen"));
    auto *label = dialog.findChild<QLabel *>("label");
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(10, 20, 601, 591));
}

void TestInfoDialog::helpTextExactlyAsWritten()
{
    InfoDialog dialog;
    auto *label = dialog.findChild<QLabel *>("label");
    QVERIFY(label);
    QCOMPARE(label->text(), QString::fromUtf8(ExpectedHelpHtml));
    QVERIFY(Qt::mightBeRichText(label->text()));

    // As rich text it reads as twenty paragraphs with real quotes.
    QTextDocument document;
    document.setHtml(label->text());
    QCOMPARE(document.blockCount(), 20);
    QVERIFY(document.findBlockByNumber(3).text().startsWith("Mit den Tastenkombination \"Strg + T\""));
    QVERIFY(document.findBlockByNumber(2).text().trimmed().isEmpty());
    QVERIFY(document.findBlockByNumber(19).text().trimmed().isEmpty());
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
    auto pressSchliessen = [&shown](QWidget *widget) {
        shown << widget;
        QVERIFY(widget->isModal());
        QCOMPARE(widget->windowModality(), Qt::ApplicationModal);
        widget->findChild<QPushButton *>("pushButton")->click();
    };
    m_answerer->then(pressSchliessen);
    m_answerer->then(pressSchliessen);

    // Opened twice, it is the same dialog both times, closed by "Schließen".
    WindowDriver::button(window, "pushButton_6")->click();
    WindowDriver::button(window, "pushButton_6")->click();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0), shown.at(1));
    QVERIFY(!shown.at(0)->isVisible());
    QCOMPARE(qobject_cast<QDialog *>(shown.at(0))->result(), int(QDialog::Rejected));
    QCOMPARE(m_answerer->seen().at(0).objectName, QString("Info"));
}

void TestInfoDialog::dialogGoesWithTheWindow()
{
    QPointer<QDialog> dialog;
    {
        MainWindow window;
        m_answerer->then([&dialog](QWidget *widget) {
            dialog = qobject_cast<QDialog *>(widget);
            dialog->reject();
        });
        WindowDriver::button(window, "pushButton_6")->click();
        QVERIFY(dialog);
        QCOMPARE(m_answerer->pending(), 0);
    }
    QVERIFY(dialog.isNull());
}

QTEST_MAIN(TestInfoDialog)
#include "tst_infodialog.moc"
