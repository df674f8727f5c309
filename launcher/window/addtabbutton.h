#ifndef ADDTABBUTTON_H
#define ADDTABBUTTON_H

#include <QToolButton>

// The "+" at the left end of the tab bar; only its size hint differs.
class AddTabButton : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override;
};

#endif
