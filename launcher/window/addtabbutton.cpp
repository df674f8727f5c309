/*
 * Asks for a fixed 15 by 50 pixels, whatever the button shows.
 */
#include "addtabbutton.h"

QSize AddTabButton::sizeHint() const
{
    return QSize(15, 50);
}
