#ifndef UI_MAINWINDOW_H
#define UI_MAINWINDOW_H

class QHBoxLayout;
class QMainWindow;
class QPushButton;
class QWidget;

namespace Ui {

// The main window's form: a blue strip of six buttons over a layout that the
// window fills with its tab widget.
class MainWindow
{
public:
    QWidget *centralWidget = nullptr;
    QWidget *horizontalLayoutWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QWidget *widget = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;
    QPushButton *pushButton_3 = nullptr;
    QPushButton *pushButton_4 = nullptr;
    QPushButton *pushButton_5 = nullptr;
    QPushButton *pushButton_6 = nullptr;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};

} // namespace Ui

#endif
