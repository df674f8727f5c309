/*
 * Hints a fixed 15 by 50, whatever text or icon is set.
 */
#include "myaddbutton.h"

QSize MyAddButton::sizeHint() const
{
    return QSize(15, 50);
}
