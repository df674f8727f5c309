/*
 * Only forwards the parent; no form is set up here.
 */
#include "confadddialog.h"

ConfAddDialog::ConfAddDialog(QWidget *parent)
    : QDialog(parent)
{
}
