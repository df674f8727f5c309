#ifndef USEDFIRST_H
#define USEDFIRST_H

// What the history of starts costs: the search per keystroke over 1,500
// names ranked by a history of 1,500 entries, against the plain scan of
// SearchFilter; and the start-up of 30 tabs of 50 entries with such a
// history, against the same start-up without one.
namespace UsedFirst {

void registerBenchmarks();

} // namespace UsedFirst

#endif
