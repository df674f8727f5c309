#ifndef HOSTILESTART_H
#define HOSTILESTART_H

// Start-up over files far beyond what any user's tabs hold, each against an
// empty start (a first start, which writes the twelve empty default tabs):
// a main.ini of 10,000 tabs, of which the window shows 30, and a tab file
// of 200 MB, which it measures and never reads: the time to the window, and
// for the large file also the peak of resident memory, in a fresh process.
namespace HostileStart {

void registerBenchmarks();

} // namespace HostileStart

#endif
