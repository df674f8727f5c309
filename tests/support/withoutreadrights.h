#ifndef WITHOUTREADRIGHTS_H
#define WITHOUTREADRIGHTS_H

#include <QString>

// While it lives, the calling thread reads files as a user without rights
// to a file whose mode allows its owner nothing: the test runs as root in
// CI, and root reads any file. One source file per system.
class WithoutReadRights
{
public:
    WithoutReadRights();
    ~WithoutReadRights();
    WithoutReadRights(const WithoutReadRights &) = delete;
    WithoutReadRights &operator=(const WithoutReadRights &) = delete;

    // Empty when in force, else why not.
    QString unavailable() const { return m_unavailable; }

    // Takes every right to read from a file (mode 000) and gives every
    // user the folder, so that only the file is out of reach.
    static bool lockOut(const QString &file);
    static bool openFolder(const QString &folder);

private:
    QString m_unavailable;
    bool m_switched = false;
};

#endif
