#ifndef FOLDERSWITCH_H
#define FOLDERSWITCH_H

#include <QString>

// Enters folders as the launcher's working directory, as the current folder
// and as the store's held one, and puts back the ones it found when it goes.
// Shared by the tests' fixture and the benchmarks'.
class FolderSwitch
{
public:
    FolderSwitch();
    ~FolderSwitch();
    FolderSwitch(const FolderSwitch &) = delete;
    FolderSwitch &operator=(const FolderSwitch &) = delete;

    // Makes `folder` the working directory; false when it cannot be entered.
    bool enter(const QString &folder);

private:
    QString m_previous;
    QString m_previousHeld;
};

#endif
