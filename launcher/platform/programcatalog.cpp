#include "programcatalog.h"

namespace ProgramCatalog {

QList<Group> list()
{
    return list(systemFolders());
}

} // namespace ProgramCatalog
