/*
 * Swaps one backup hold for another, taking the new before giving up the old.
 */
#include "heldbackup.h"

#include "backups.h"

HeldBackup::~HeldBackup()
{
    hold(QString());
}

void HeldBackup::hold(const QString &folder)
{
    if (!folder.isEmpty())
        Backups::hold(folder);
    if (!m_folder.isEmpty())
        Backups::release(m_folder);
    m_folder = folder;
}
