#ifndef ENTRYLAUNCH_H
#define ENTRYLAUNCH_H

#include "entryrequest.h"

class QWidget;
class QString;

// Starting an entry: with everything, its services first (handed to the
// service starter), then its companion programs, then the program; or the
// program alone. Services that cannot be handed on are told about and
// nothing else starts: the programs may need them.
namespace EntryLaunch {

// Starts the entry stored as `value` at `position` of `tabFile`. Companions
// that are gone are dropped from the stored entry for good.
void start(QWidget *parent, const QString &tabFile, int position, const QString &value, StartScope scope);

} // namespace EntryLaunch

#endif
