/*
 * Hands the parent to QDialog, which deletes the dialog with it.
 */
#include "changedialog.h"

ChangeDialog::ChangeDialog(QWidget *parent)
    : QDialog(parent)
{
}
