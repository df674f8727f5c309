#ifndef FILESTAMP_H
#define FILESTAMP_H

#include <QString>
#include <QtGlobal>

// What one look at a file tells without reading it: enough to see that it
// changed. The times are the system's own counts, only ever compared: made
// into dates they would cost a look at the time zone each (on Linux a look
// at /etc/localtime), for every file watched and every icon asked for.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modified = 0;
    // When the file itself was replaced or its status changed (Linux: the
    // status change time; Windows: the creation time, which a save by rename
    // renews).
    qint64 statusChanged = 0;

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified
            && statusChanged == other.statusChanged;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// Follows links, as QFileInfo does. Platform file.
FileStamp stampOf(const QString &path);

#endif
