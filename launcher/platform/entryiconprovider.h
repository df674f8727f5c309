#ifndef ENTRYICONPROVIDER_H
#define ENTRYICONPROVIDER_H

#include "entryiconmaker.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

// The icon an entry shows for its program. On Windows a program shows its
// own icon, any other file the shell's icon of it. On Linux a desktop entry
// shows its Icon (a name looked up in the icon theme, or a picture file), an
// executable the theme's icon for programs, anything else the icon of its
// file type.
//
// Every icon holds its pictures from the moment it is made, at the pixel
// sizes the screens need: a tile's 32 and a list's 16 device-independent
// pixels, times each screen's scale. Painting one reads no file and asks no
// shell or theme, and a scaled screen shows it sharp.
//
// One provider serves the window: the icon of a program file is made once
// for each version of the file (its size and time of change) and shared by
// every tile, the search and the tray menu; entries with the same picture
// share one icon in memory. Safe on any thread.
class EntryIconProvider
{
public:
    // The sizes a tile and a list draw icons at, in device-independent pixels.
    static constexpr int TileIconSize = 32;
    static constexpr int ListIconSize = 16;

    // Construct on the GUI thread before any other thread asks: it may set
    // up the icon theme, and it reads the scales of the screens.
    EntryIconProvider();
    ~EntryIconProvider();
    EntryIconProvider(const EntryIconProvider &) = delete;
    EntryIconProvider &operator=(const EntryIconProvider &) = delete;

    // The icon of the program file at `path`, made now or kept from before.
    // It reads the file, which takes as long as the file's volume takes:
    // ask where that may wait, on the volume prober's lookup threads.
    QIcon icon(const QString &path);
    // The icon made last for `path`, without touching the file; null when
    // none was made or it was forgotten.
    QIcon known(const QString &path) const;
    // Forgets the icons of every path but these: nothing is kept for
    // entries that are gone.
    void keepOnly(const QSet<QString> &paths);
    // No icon is made from now on (see EntryIconMaker::stop()); those made
    // stay. The window calls it when it goes. On the GUI thread.
    void stop();

    // What an entry shows while its program has not answered, and when it
    // is gone or out of reach: the system's icon for a file.
    QIcon standardIcon() const;
    // The sizes, in device pixels, that every icon holds.
    QList<int> pixelSizes() const;

private:
    struct Version
    {
        qint64 size = -1;
        qint64 changed = 0;
        bool operator==(const Version &other) const { return size == other.size && changed == other.changed; }
    };
    struct Kept
    {
        Version version;
        QIcon icon;
    };
    QList<int> m_pixelSizes;
    EntryIconMaker m_maker;
    QIcon m_standard;
    mutable QMutex m_mutex;
    QHash<QString, Kept> m_kept;
};

#endif
