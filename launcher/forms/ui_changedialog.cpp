/*
 * Builds the widgets of a selection dialog on the QDialog the caller passes in and gives them
 * their German texts. setupUi creates each widget with the dialog or a widget inside it as parent,
 * so the dialog deletes them. It calls retranslateUi last, because that writes through the
 * pointers set just before. No signal is connected here.
 */
#include "ui_changedialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

void ChangeDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ChangeDialog"));
    dialog->resize(716, 579);

    verticalLayoutWidget = new QWidget(dialog);
    verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    verticalLayoutWidget->setGeometry(QRect(10, 10, 691, 531));
    verticalLayout = new QVBoxLayout(verticalLayoutWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(verticalLayoutWidget);
    label->setObjectName(QStringLiteral("label"));
    // The fixed vertical policy holds the heading at its natural height, so spare height goes to
    // what is added to the column below it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(label->sizePolicy().hasHeightForWidth());
    label->setSizePolicy(policy);
    verticalLayout->addWidget(label);

    // The buttons stay outside the layout: the column ends at y 541 (10 + 531), and they start at
    // 550.
    pushButton = new QPushButton(dialog);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(QRect(283, 550, 75, 23));
    pushButton_2 = new QPushButton(dialog);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    pushButton_2->setGeometry(QRect(370, 550, 75, 23));

    retranslateUi(dialog);
}

void ChangeDialog::retranslateUi(QDialog *dialog)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("ChangeDialog", text); };
    dialog->setWindowTitle(tr("Auswahl"));
    label->setText(tr("Bitte die Programme auswählen, die mitgestartet werden sollen:"));
    pushButton->setText(tr("Übernehmen"));
    pushButton_2->setText(tr("Abbrechen"));
}

} // namespace Ui
