/*
 * Hands the parent to QWidget and creates no child widgets.
 */
#include "checkwidget.h"

CheckWidget::CheckWidget(QWidget *parent)
    : QWidget(parent)
{
}
