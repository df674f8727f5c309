#ifndef THREADPRIORITY_H
#define THREADPRIORITY_H

// The priority of the calling thread. One implementation per platform,
// chosen in CMake.
namespace ThreadPriority {

// Lets the window's thread go first whenever both want the processor: for
// work in the background whose results may come a moment later.
void yieldToWindow();

} // namespace ThreadPriority

#endif
