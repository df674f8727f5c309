#include "ui_checkwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <iterator>

namespace Ui {

namespace {
// The rows keep the names they have always had, out of numeric order.
const char *const RowNames[] = {
    "horizontalLayout",    "horizontalLayout_5",  "horizontalLayout_8",  "horizontalLayout_9",
    "horizontalLayout_10", "horizontalLayout_11", "horizontalLayout_14", "horizontalLayout_25",
    "horizontalLayout_24", "horizontalLayout_15", "horizontalLayout_23", "horizontalLayout_16",
    "horizontalLayout_22", "horizontalLayout_21", "horizontalLayout_20", "horizontalLayout_19",
    "horizontalLayout_18",
};
static_assert(std::size(RowNames) == (CheckWidget::BoxCount + CheckWidget::Columns - 1) / CheckWidget::Columns,
              "one row per three boxes");

QString boxName(int index)
{
    return index == 0 ? QStringLiteral("checkBox")
                      : QStringLiteral("checkBox_") + QString::number(index + 1);
}
} // namespace

void CheckWidget::setupUi(QWidget *widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("CheckWidget"));
    widget->resize(679, 510);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);

    verticalLayoutWidget = new QWidget(widget);
    verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    verticalLayoutWidget->setGeometry(QRect(10, 10, 651, 491));
    verticalLayout = new QVBoxLayout(verticalLayoutWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    rows.clear();
    checkBoxes.clear();
    for (const char *name : RowNames) {
        auto *row = new QHBoxLayout();
        row->setObjectName(QString::fromLatin1(name));
        rows << row;
    }
    for (int k = 0; k < BoxCount; ++k) {
        auto *box = new QCheckBox(verticalLayoutWidget);
        box->setObjectName(boxName(k));
        rows.at(k / Columns)->addWidget(box);
        checkBoxes << box;
    }
    // The last row holds only two boxes; the spacer keeps them in their columns.
    rows.last()->addItem(new QSpacerItem(220, 20, QSizePolicy::Maximum, QSizePolicy::Minimum));
    for (QHBoxLayout *row : qAsConst(rows))
        verticalLayout->addLayout(row);
    // Rows of hidden boxes take no room, so without this the shown rows would
    // spread over the whole page, and a full page would push its last row
    // below the visible part of the tab; packed at the top all 50 stay reachable.
    verticalLayout->addStretch();

    retranslateUi(widget);
}

void CheckWidget::retranslateUi(QWidget *widget)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("CheckWidget", text); };
    widget->setWindowTitle(tr("Form"));
    for (QCheckBox *box : qAsConst(checkBoxes))
        box->setText(tr("CheckBox"));
}

} // namespace Ui
