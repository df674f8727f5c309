/*
 * A plain QDialog without state; EntryDialog sets up Ui::ConfAddDialog without it.
 */
#ifndef CONFADDDIALOG_H
#define CONFADDDIALOG_H

#include <QDialog>

class ConfAddDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConfAddDialog(QWidget *parent = nullptr);
};

#endif
