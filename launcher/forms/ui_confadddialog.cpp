/*
 * Lays out the form for one program entry at fixed pixel positions and gives it its German texts.
 * setupUi creates the widgets through place, then calls retranslateUi, which needs all the
 * pointers to be set. After the texts are in, the labels are widened or shortened to suit the font
 * at hand. No signals are connected here.
 */
#include "ui_confadddialog.h"

#include "labelfit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Ui {

namespace {
// Every widget of this form sits at a fixed place; creation order is also the
// keyboard focus order, since the form sets no tab order.
template<typename Widget>
Widget *place(QDialog *dialog, const char *name, const QRect &geometry)
{
    // The dialog as parent owns and deletes the widget, and the geometry counts from the dialog's
    // top left corner.
    auto *widget = new Widget(dialog);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}
} // namespace

void ConfAddDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ConfAddDialog"));
    dialog->resize(400, 360);

    // Moving one of these lines changes the Tab order: the focus goes from pushButton through
    // lineEdit_3 and lineEdit_4 to lineEdit, wherever they sit on the form.
    pushButton = place<QPushButton>(dialog, "pushButton", QRect(310, 76, 75, 23));
    label_3 = place<QLabel>(dialog, "label_3", QRect(12, 110, 191, 16));
    lineEdit_3 = place<QLineEdit>(dialog, "lineEdit_3", QRect(12, 140, 51, 20));
    label_4 = place<QLabel>(dialog, "label_4", QRect(12, 180, 231, 16));
    lineEdit_4 = place<QLineEdit>(dialog, "lineEdit_4", QRect(12, 210, 281, 20));
    label_5 = place<QLabel>(dialog, "label_5", QRect(12, 250, 261, 16));
    label = place<QLabel>(dialog, "label", QRect(12, 11, 107, 16));
    lineEdit = place<QLineEdit>(dialog, "lineEdit", QRect(12, 31, 133, 20));
    lineEdit_2 = place<QLineEdit>(dialog, "lineEdit_2", QRect(12, 76, 281, 20));
    label_2 = place<QLabel>(dialog, "label_2", QRect(12, 57, 102, 16));
    label_6 = place<QLabel>(dialog, "label_6", QRect(80, 140, 191, 16));
    pushButton_2 = place<QPushButton>(dialog, "pushButton_2", QRect(100, 320, 75, 23));
    pushButton_3 = place<QPushButton>(dialog, "pushButton_3", QRect(200, 320, 75, 23));
    pushButton_4 = place<QPushButton>(dialog, "pushButton_4", QRect(310, 248, 75, 23));
    lineEdit_5 = place<QLineEdit>(dialog, "lineEdit_5", QRect(12, 280, 281, 20));
    // Enter saves from any input; "Öffnen" would only be the first button.
    pushButton_2->setDefault(true);

    retranslateUi(dialog);
}

void ConfAddDialog::retranslateUi(QDialog *dialog)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("ConfAddDialog", text); };
    dialog->setWindowTitle(tr("Hinzufügen/Ändern"));
    pushButton->setText(tr("Öffnen"));
    label_3->setText(tr("Position des Programms in der Liste:"));
    label_4->setText(tr("Dienste, die zusätzlich gestartet werden sollen:"));
    lineEdit_4->setToolTip(tr("Mehrere Dienste durch Semikolon (;) trennen."));
    label_5->setText(tr("Programme, die zusätzlich gestartet werden sollen:"));
    label->setText(tr("Name des Programms:"));
    label_2->setText(tr("Pfad des Programms:"));
    label_6->setText(QString());
    pushButton_2->setText(tr("Speichern"));
    pushButton_3->setText(tr("Abbrechen"));
    pushButton_4->setText(tr("Auswählen"));
    // Fitting measures the texts the labels hold now, so it has to come after the last setText.
    // For example, label_5 shares its row with pushButton_4 at x 310: with 6 pixels of spacing it
    // may reach x 304, which from x 12 makes it 292 wide at most; a longer text is cut with "…".
    LabelFit::fitAll(dialog);
}

} // namespace Ui
