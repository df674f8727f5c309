#ifndef INFO_H
#define INFO_H

#include <QDialog>

class Info : public QDialog
{
    Q_OBJECT

public:
    explicit Info(QWidget *parent = nullptr);
};

#endif
