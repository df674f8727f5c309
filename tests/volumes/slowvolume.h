#ifndef SLOWVOLUME_H
#define SLOWVOLUME_H

#include <QProcess>
#include <QString>

// A FUSE mount of our own (slowfs) for one test or benchmark: it shows the
// files of a folder outside it and answers every lookup after a set delay,
// or holds every lookup until told otherwise, as a slow or hung network
// share does. It is unmounted when the object goes, also after a failure,
// so no run leaves a hung mount behind.
class SlowVolume
{
public:
    // `root` gets the folders "files" (what the volume shows) and "mount",
    // and the control file.
    explicit SlowVolume(const QString &root);
    ~SlowVolume();
    SlowVolume(const SlowVolume &) = delete;
    SlowVolume &operator=(const SlowVolume &) = delete;

    // Why no such volume can be mounted here; empty when it can.
    static QString unavailableReason();

    // Mounts the volume and waits until the system lists it; false when it
    // did not come up.
    bool mount();
    // Ends the file system, which lets every waiting lookup fail, and takes
    // the mount away.
    void unmount();

    // Every lookup answers after `milliseconds`; "hold" answers none.
    void setDelay(int milliseconds);
    void hold();

    QString mountPoint() const;
    // Makes a file on the volume (its folders too) and returns its path as
    // seen through the mount.
    QString put(const QString &relativePath);
    // Takes a file or folder away from the volume.
    void take(const QString &relativePath);
    // Where `relativePath` lies as seen through the mount.
    QString pathOf(const QString &relativePath) const;
    // Where it lies behind the mount: writing there is what another
    // computer writing to a share looks like from here.
    QString sourceOf(const QString &relativePath) const;

private:
    void writeControl(const QByteArray &word);
    bool isListed() const;

    QString m_files;
    QString m_mount;
    QString m_control;
    QProcess m_server;
};

#endif
