#ifndef UI_CONFADDDIALOG_H
#define UI_CONFADDDIALOG_H

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {

// The entry dialog's form: name, path, Id, services and companions, each with
// its label, and the buttons that open, choose, save and cancel.
class ConfAddDialog
{
public:
    QPushButton *pushButton = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lineEdit_3 = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *lineEdit_4 = nullptr;
    QLabel *label_5 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit = nullptr;
    QLineEdit *lineEdit_2 = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_6 = nullptr;
    QPushButton *pushButton_2 = nullptr;
    QPushButton *pushButton_3 = nullptr;
    QPushButton *pushButton_4 = nullptr;
    QLineEdit *lineEdit_5 = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

} // namespace Ui

#endif
