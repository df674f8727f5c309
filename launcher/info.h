#ifndef INFO_H
#define INFO_H

#include <QDialog>

namespace Ui {
class Info;
}

// The information dialog: a fixed German help text and "Schließen".
class Info : public QDialog
{
    Q_OBJECT

public:
    explicit Info(QWidget *parent = nullptr);
    ~Info() override;

private:
    Ui::Info *ui;
};

#endif
