#include "infodialog.h"

#include "ui_info.h"

#include <QPushButton>

InfoDialog::InfoDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Info)
{
    ui->setupUi(this);
    setWindowFlags(Qt::MSWindowsFixedSizeDialogHint);
    // The hint fixes the size on Windows only; other window managers would
    // still let the user stretch the text and button out of place.
    setFixedSize(size());
    connect(ui->pushButton, SIGNAL(clicked()), this, SLOT(close()));
}

InfoDialog::~InfoDialog()
{
    delete ui;
}
