/*
 * Builds a help dialog: one label with the whole text and one button below it. The text is kept as
 * plain paragraphs, which helpHtml wraps one by one into a single HTML document when retranslateUi
 * first runs. setupUi creates both widgets before it calls retranslateUi, which writes through
 * their pointers.
 */
#include "ui_info.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace Ui {

namespace {
// The help text, one entry per paragraph; an empty entry is an empty line.
const char *const HelpParagraphs[] = {
    "Zerivurad ist ein Tabprogramm, mit dem sich verschiedene ausführbare Dateien starten lassen. "
    "Zusätzlich können Dienste oder andere Programme mitgestartet werden.",
    "",
    "Mit der Tastenkombination „Strg+T“ wird ein neuer Tab hinzugefügt, mit „Strg+B“ wird das "
    "Programm beendet, und mit „Strg+M“ lässt sich die Tabreihenfolge ändern. „Strg+F“ öffnet die "
    "Suche, „Strg+Z“ nimmt den letzten Schritt zurück.",
    "",
    "Über das Pluszeichen links oben in der Tableiste wird ein neuer Tab hinzugefügt. Per "
    "Drag-and-drop oder mit der Schaltfläche „Hinzufügen“ wird ein ausführbares Programm im Tab "
    "gespeichert. Im „normalen Modus“ werden die Programme direkt übernommen. Im „Expertenmodus“ "
    "öffnet sich zusätzlich ein Dialog, in dem sich der Name, die Position des Programms im Tab "
    "sowie die Dienste und weiteren Programme angeben lassen, die beim Starten des Programms "
    "mitgestartet werden sollen.",
    "",
    "Mit der rechten Maustaste lässt sich der Name eines Tabs ändern. Auf einem markierten "
    "Programmsymbol öffnet sie ein Kontextmenü, in dem man das Programm löschen und seine "
    "Eigenschaften, etwa die Dienste, anpassen kann. „Nur das Programm starten“ startet es ohne die "
    "zusätzlich angegebenen Dienste und Programme, „Starten“ startet sie mit.",
    "",
};

// A paragraph as the form editor writes it: text in an 11 pt span, an empty
// line as a lone line break.
QByteArray paragraph(const char *text)
{
    // An HTML paragraph without content would not show as a blank line, so the break gives it a
    // line's height.
    if (*text == '\0')
        return QByteArrayLiteral("<p><br/></p>");
    // The text goes in unescaped, so a "<" or "&" in a paragraph would be read as markup.
    return QByteArrayLiteral("<p><span style=\" font-size:11pt;\">") + text
           + QByteArrayLiteral("</span></p>");
}

QByteArray helpHtml()
{
    QByteArray html = QByteArrayLiteral("<html><head/><body>");
    for (const char *text : HelpParagraphs)
        html += paragraph(text);
    html += QByteArrayLiteral("</body></html>");
    return html;
}
} // namespace

void Info::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Info"));
    // While the dialog is open it blocks input to the application's other windows, even if it is
    // opened with show(). Qt applies the modality when a window is shown, so it is set beforehand.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(618, 653);
    pushButton = new QPushButton(dialog);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(QRect(272, 610, 75, 23));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(QRect(10, 20, 601, 591));
    // Without wrapping, each paragraph would run on as one line past the label's 601 pixels.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    retranslateUi(dialog);
}

void Info::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("Info", "Info"));
    pushButton->setText(QCoreApplication::translate("Info", "Schließen"));
    // Built on the first call and kept for later ones. The complete HTML, markup included, is the
    // key under which a translation is looked up, so changing a paragraph or a tag makes an
    // existing translation miss, and the German source is shown instead. The label recognises the
    // string as rich text by its leading tag.
    static const QByteArray html = helpHtml();
    label->setText(QCoreApplication::translate("Info", html.constData()));
}

} // namespace Ui
