#include "ui_info.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace Ui {

namespace {
// The help text, one entry per paragraph; an empty entry is an empty line.
// The quotes are HTML entities because the label shows rich text, and the
// blanks at the ends of lines belong to the text.
const char *const HelpParagraphs[] = {
    "Tabprogramm das ermöglicht verschiedene ausführbare Dateien zu starten. ",
    "Außerdem ist es möglich noch zusätzlich Virivuz oder andere Programme mit zu starten.",
    "",
    "Mit den Tastenkombination &quot;Strg + T&quot; wird ein neuer Tab hinzugefügt, mit &quot;Strg + B&quot; ",
    "wird das Programm beendet und mit &quot;Strg + M&quot; kann man die Tabreihenfolge ändern. ",
    "",
    "An der Tabbar links oben kann man mit dem + Zeichen ein neuer Tab hinzufügen. ",
    "Per &quot;Drag und Drop&quot; oder durch den Button &quot;Hinzufügen&quot; kann man ein ausführbares ",
    "Programm im Tab speichern. Durch den &quot;normalen Modus&quot; werden die Programme ",
    "einfach übernommen. Im &quot;Experten Modus&quot; wird zusätzlich ein Konfigurationsdialog ",
    "angezeigt in dem man den Namen, die Position in der das Programm im Tab ",
    "angezeigt werden soll, Virivuz und weitere Programme angeben, die beim ",
    "Starten des Programms mit ausgeführt werden sollen.",
    "Mit der rechten Maustaste kann man die Tabnamen ändern oder falls man ein ",
    "Programmicon makiert hat, erscheint ein Kontextmenü in dem man das Programm",
    "löschen, die Programmeigenschaften, wie Virivuz etc. anpassen kann. Außerdem ",
    "kann man das Programm mit &quot;Start&quot; alleine starten ohne die eventuell zusätztlich ",
    "angegebenen Virivuz und anderen Programme, mit &quot;Starten&quot; werden auch die ",
    "Virivuz und anderen Programme die angegeben wurden mit gestartet.",
    "",
};

// A paragraph as the form editor writes it: text in an 11 pt span, an empty
// line as a lone line break.
QByteArray paragraph(const char *text)
{
    if (*text == '\0')
        return QByteArrayLiteral("<p><br/></p>");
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
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(618, 653);
    pushButton = new QPushButton(dialog);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(QRect(272, 610, 75, 23));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(QRect(10, 20, 601, 591));

    retranslateUi(dialog);
}

void Info::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("Info", "Info"));
    pushButton->setText(QCoreApplication::translate("Info", "Schließen"));
    static const QByteArray html = helpHtml();
    label->setText(QCoreApplication::translate("Info", html.constData()));
}

} // namespace Ui
