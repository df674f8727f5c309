#ifndef MYADDBUTTON_H
#define MYADDBUTTON_H

#include <QToolButton>

// The "+" at the left end of the tab bar; only its size hint differs.
class MyAddButton : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override;
};

#endif
