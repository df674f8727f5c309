#ifndef UI_CHECKWIDGET_H
#define UI_CHECKWIDGET_H

#include <QList>

class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace Ui {

// One page of the companion dialog: 50 check boxes, three to a row in 17 rows.
class CheckWidget
{
public:
    static constexpr int BoxCount = 50;
    static constexpr int Columns = 3;

    QWidget *verticalLayoutWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    // The 17 rows from top to bottom.
    QList<QHBoxLayout *> rows;
    // checkBox, checkBox_2 … checkBox_50 in this order.
    QList<QCheckBox *> checkBoxes;

    void setupUi(QWidget *widget);
    void retranslateUi(QWidget *widget);
};

} // namespace Ui

#endif
