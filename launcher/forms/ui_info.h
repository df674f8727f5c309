#ifndef UI_INFO_H
#define UI_INFO_H

class QDialog;
class QLabel;
class QPushButton;

namespace Ui {

// The information dialog's form: the help text and a button that closes it.
class Info
{
public:
    QPushButton *pushButton = nullptr;
    QLabel *label = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

} // namespace Ui

#endif
