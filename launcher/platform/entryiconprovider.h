#ifndef ENTRYICONPROVIDER_H
#define ENTRYICONPROVIDER_H

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QString>

// The icon an entry shows for its program. On Windows a program shows its
// own icon, any other file the shell's icon of it. On Linux a desktop entry shows its Icon (a name looked up in
// the icon theme, or a picture file), an executable the theme's icon for
// programs, anything else the icon of its file type.
//
// One provider serves every item of the window and keeps each icon it has
// made, so entries with the same picture share one instead of each holding
// its own.
class EntryIconProvider
{
public:
    // Construct on the GUI thread: it may set up the icon theme.
    EntryIconProvider();
    EntryIconProvider(const EntryIconProvider &) = delete;
    EntryIconProvider &operator=(const EntryIconProvider &) = delete;

    QIcon icon(const QString &path);

private:
    // The icon an Icon key names, null when there is none; remembered
    // either way.
    QIcon namedIcon(const QString &key);

    QFileIconProvider m_files;
    QHash<QString, QIcon> m_named;
    QMutex m_mutex;
};

#endif
