/*
 * Sets the calling thread one step below normal within its process's priority class.
 */
#include "threadpriority.h"

#include <qt_windows.h>

namespace ThreadPriority {

void yieldToWindow()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

} // namespace ThreadPriority
