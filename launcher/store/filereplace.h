#ifndef FILEREPLACE_H
#define FILEREPLACE_H

#include <QString>

// Putting a fully written temporary file in the place of a file, the one
// step of a save that differs between the systems (filereplace_win.cpp,
// filereplace_unix.cpp, chosen in CMake). The file keeps what the system
// keeps about it beside its bytes: its rights on Linux, its attributes, its
// security and its creation time on Windows; a new file gets what a new file
// gets.
namespace FileReplace {

enum class Result {
    Done,
    Held,   // another program holds the file so that it cannot be replaced now: try again
    Failed, // it cannot be replaced: the temporary file is left for the caller to remove
};

// Makes the temporary file at `temporary` (in the same folder) ready to
// replace `target`: its rights as the target's. Call before writing it.
void prepare(const QString &temporary, const QString &target);

// Puts `temporary` in the place of `target`.
Result replace(const QString &temporary, const QString &target);

} // namespace FileReplace

#endif
