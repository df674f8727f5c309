/*
 * Constructs the dialog by passing its parent on to QDialog.
 */
#include "info.h"

Info::Info(QWidget *parent)
    : QDialog(parent)
{
}
