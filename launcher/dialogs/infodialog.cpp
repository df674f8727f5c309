/*
 * Shows the information form at a fixed size until its button closes it.
 */
#include "infodialog.h"

#include "fixedsize.h"
#include "ui_info.h"

#include <QPushButton>

InfoDialog::InfoDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Info)
{
    ui->setupUi(this);
    fixDialogSize(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here, where Ui::Info is complete, as unique_ptr needs for deleting it.
InfoDialog::~InfoDialog() = default;
