#ifndef HELDBACKUP_H
#define HELDBACKUP_H

#include <QString>

// The backup a step of the history may still take back: kept from pruning
// (Backups::hold) for as long as this object holds it.
class HeldBackup
{
public:
    HeldBackup() = default;
    ~HeldBackup();
    HeldBackup(const HeldBackup &) = delete;
    HeldBackup &operator=(const HeldBackup &) = delete;

    // Holds `folder` in place of the backup held so far.
    void hold(const QString &folder);
    // The folder held; empty when none.
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
};

#endif
