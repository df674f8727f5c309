#ifndef TABNAMES_H
#define TABNAMES_H

#include <QString>

// A tab's name becomes the name of its tab file in the working directory and a
// key in main.ini, so only names that are safe as both are accepted.
namespace TabNames {

// False for a name with any of / \ : * ? " < > | or a control character, a
// name of only dots or blanks, "main" (its tab file would be main.ini itself)
// and the device names Windows reserves (CON, NUL, COM1, ..., also before a
// dot: CON.txt), all without regard to letter case, on every system alike,
// since the files travel between them. An empty name is refused too, though the callers
// report it with its own message before they ask.
bool isUsableAsFileName(const QString &name);

} // namespace TabNames

#endif
