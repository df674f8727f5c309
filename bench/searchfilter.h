#ifndef SEARCHFILTER_H
#define SEARCHFILTER_H

// Filtering the names of 30 tabs of 50 entries as the user types, against a
// plain case-insensitive substring scan of the same names.
namespace SearchFilter {

void registerBenchmarks();

} // namespace SearchFilter

#endif
