#ifndef ENTRYLAUNCH_H
#define ENTRYLAUNCH_H

#include "entryrequest.h"
#include "inistore.h"

#include <functional>

class QWidget;

// Starting an entry: with everything, its services first (handed to the
// service starter), then its companion programs, then the program; or the
// program alone. Services that cannot be handed on are told about and
// nothing else starts: the programs may need them.
namespace EntryLaunch {

// What the notice line should say about services that did not start.
using Tell = std::function<void(const QString &notice)>;

// Starts the entry of `tabFile`. Companions that are gone are dropped from
// the stored entry for good, as long as it is still the same entry.
// Returns whether the program was started. Once the service starter has
// said what came of the services (ServiceStartWatch, which `parent` owns),
// those that did not start are handed to `tellServices`.
bool start(QWidget *parent, const QString &tabFile, const IniStore::ShownEntry &entry, StartScope scope,
           const Tell &tellServices);

} // namespace EntryLaunch

#endif
