#ifndef RESIDENTMEMORY_H
#define RESIDENTMEMORY_H

#include <QtGlobal>

namespace ResidentMemory {

// Resident set size of this process in bytes, 0 where the system does not
// tell (only Linux's /proc is read).
qint64 bytes();

} // namespace ResidentMemory

#endif
