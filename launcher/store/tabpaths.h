#ifndef TABPATHS_H
#define TABPATHS_H

class IniFile;

namespace IniStore {

// Writes each Path value of main.ini (opened for writing) that names another
// file than the one its tab is (IniStore::resolveTabFile) as that file:
// after the folder moved or was copied, Path still names the old place.
// Only Path keys that exist are written, and a value that names the file
// the tab is, however spelt ("\\" or "/", relative or not), stays as it is.
// Every writer of main.ini calls it just before it commits; nothing that
// only reads does.
void writeResolvedTabPaths(IniFile &mainIni);

} // namespace IniStore

#endif
