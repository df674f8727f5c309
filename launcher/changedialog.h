/*
 * A plain QDialog without state; CompanionDialog sets up Ui::ChangeDialog without it.
 */
#ifndef CHANGEDIALOG_H
#define CHANGEDIALOG_H

#include <QDialog>

class ChangeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChangeDialog(QWidget *parent = nullptr);
};

#endif
