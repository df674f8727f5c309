#ifndef SHAREDFOLDER_H
#define SHAREDFOLDER_H

#include <QStringList>

// The launcher beside others on one folder: how soon a tab file written by
// someone else shows in the window, where the system reports the change and
// where the launcher must look (a FUSE volume of the tests, polled), against
// a bare watch of the same file in the same run; what ten polled tabs cost
// while nothing happens; and whether memory grows over 1,000 outside changes.
namespace SharedFolder {

void registerBenchmarks();

// The probe of the memory figure, run in a fresh process in the working
// directory: `changes` outside changes after `warmUp` ones; prints the
// growth of resident memory in bytes.
int outsideChanges(int changes, int warmUp);

} // namespace SharedFolder

#endif
