/*
 * A plain QWidget without state; CompanionPage sets up Ui::CheckWidget without it.
 */
#ifndef CHECKWIDGET_H
#define CHECKWIDGET_H

#include <QWidget>

class CheckWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CheckWidget(QWidget *parent = nullptr);
};

#endif
