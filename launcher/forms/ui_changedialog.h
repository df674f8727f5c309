#ifndef UI_CHANGEDIALOG_H
#define UI_CHANGEDIALOG_H

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The companion dialog's form: a heading over a column that the dialog fills
// with its tab pages, and the two buttons below.
class ChangeDialog
{
public:
    QWidget *verticalLayoutWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

} // namespace Ui

#endif
