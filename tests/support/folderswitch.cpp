#include "folderswitch.h"

#include "inistore.h"

#include <QDir>

FolderSwitch::FolderSwitch()
    : m_previous(QDir::currentPath())
    , m_previousHeld(IniStore::workingDirectory())
{
}

FolderSwitch::~FolderSwitch()
{
    QDir::setCurrent(m_previous);
    IniStore::setWorkingDirectory(m_previousHeld);
}

bool FolderSwitch::enter(const QString &folder)
{
    if (!QDir::setCurrent(folder))
        return false;
    // The store keeps the folder it was given, as the launcher keeps the one
    // it started in; spelt as currentPath() spells it, links resolved.
    IniStore::setWorkingDirectory(QDir::currentPath());
    return true;
}
