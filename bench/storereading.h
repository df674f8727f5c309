#ifndef STOREREADING_H
#define STOREREADING_H

// What start-up asks of a main.ini that lists 10,000 tabs (the 30 tabs it
// shows, with their files), against reading the file once and splitting it
// into lines; and the same for 10,000 tabs against 1,000, since reading
// must grow with the file, not faster.
namespace StoreReading {

void registerBenchmarks();

} // namespace StoreReading

#endif
