#ifndef INFODIALOG_H
#define INFODIALOG_H

#include <QDialog>

#include <memory>

namespace Ui {
class Info;
}

// The information dialog: a fixed German help text and "Schließen".
class InfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InfoDialog(QWidget *parent = nullptr);
    ~InfoDialog() override;

private:
    std::unique_ptr<Ui::Info> ui;
};

#endif
