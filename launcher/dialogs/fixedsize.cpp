/*
 * Freezes a dialog at the size it has when called.
 */
#include "fixedsize.h"

#include <QDialog>

void fixDialogSize(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(dialog->size());
}
