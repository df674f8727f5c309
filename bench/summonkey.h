#ifndef SUMMONKEY_H
#define SUMMONKEY_H

#include <QStringList>

// From pressing the global key until the launcher's window is on the screen
// (mapped, exposed and painted, the search line open), against a bare
// window shown by another key in the same process. Measured on a virtual X
// server of its own, in a fresh process that shows real windows; the keys
// are pressed with xdotool, whose own start is in both figures alike.
namespace SummonKey {

void registerBenchmarks();

// The child's side: `arguments` follow "--probe summon"; prints the medians
// of ours and of the floor in milliseconds.
int probe(const QStringList &arguments);

} // namespace SummonKey

#endif
