#ifndef PROGRAMSTARTER_H
#define PROGRAMSTARTER_H

#include <QString>

// Starting a program file as a process of its own.
namespace ProgramStarter {

// Starts the program at path detached, with no arguments, in the folder that
// holds it. A relative path (a hand-edited entry may hold a bare file name)
// counts from the working directory, like every other file of the launcher,
// and is never looked up on the search path. Returns whether it started.
bool start(const QString &path);

} // namespace ProgramStarter

#endif
