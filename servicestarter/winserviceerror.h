#ifndef WINSERVICEERROR_H
#define WINSERVICEERROR_H

#include "serviceoutcome.h"

// What the refusal of the last startWindowsService() on this thread means,
// read from GetLastError(): the errors the service manager gives for a
// start by their meaning, anything else in the system's own words.
ServiceOutcome lastWindowsServiceOutcome();

#endif
