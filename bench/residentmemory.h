#ifndef RESIDENTMEMORY_H
#define RESIDENTMEMORY_H

#include <QtGlobal>

namespace ResidentMemory {

// Resident set size of this process in bytes, 0 where the system does not
// tell (only Linux's /proc is read).
qint64 bytes();
// Bytes the heap has handed out and not taken back (glibc's count), for
// figures smaller than a page; 0 where the C library does not tell.
qint64 heapBytes();
// The largest resident set size this process has had, in bytes; 0 where
// the system does not tell.
qint64 peakBytes();

} // namespace ResidentMemory

#endif
