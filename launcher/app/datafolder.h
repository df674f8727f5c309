#ifndef DATAFOLDER_H
#define DATAFOLDER_H

#include <QString>

// The launcher keeps its files in its working directory. Started from the
// desktop's menu there is no meaningful one, so the menu entry passes
// Option and the launcher works in a folder of the user's own instead:
// $XDG_DATA_HOME/zerivurad, by default ~/.local/share/zerivurad. Started
// without it, the folder it is started in stays its working directory.
namespace DataFolder {

constexpr const char *Option = "--data-folder";

// The folder, whether it exists or not. A relative XDG_DATA_HOME is not
// valid and counts as unset.
QString path();

// Creates the folder where it is missing and makes it the working
// directory. Returns an empty string, or a German message saying why not.
QString enter();

} // namespace DataFolder

#endif
