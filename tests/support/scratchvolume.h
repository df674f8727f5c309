#ifndef SCRATCHVOLUME_H
#define SCRATCHVOLUME_H

#include <QString>

// A small tmpfs of its own for one test, for a full disk or a read-only
// folder that even root cannot write to. Mounting needs root; where it fails,
// error() says why, so the test can skip with that reason. It is unmounted
// when the object goes, whatever the test did.
class ScratchVolume
{
public:
    // Creates the folder `mountPoint` and mounts a tmpfs of `bytes` there.
    ScratchVolume(const QString &mountPoint, int bytes);
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // Fills what is left with one file, so the next write fails for lack of space.
    bool fill();
    bool makeReadOnly();

private:
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};

#endif
