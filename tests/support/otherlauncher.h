#ifndef OTHERLAUNCHER_H
#define OTHERLAUNCHER_H

#include <QProcess>
#include <QString>

// Another launcher saving a file: a child process (lockholder) that holds
// the file's lock, as the store takes it, until it is told to let go.
class OtherLauncher
{
public:
    // After release() it waits `releaseAfterMs`, then adds `lastWrite` to the
    // file as a line, then lets go.
    explicit OtherLauncher(const QString &file, int releaseAfterMs = 0, const QString &lastWrite = QString());
    ~OtherLauncher();
    OtherLauncher(const OtherLauncher &) = delete;
    OtherLauncher &operator=(const OtherLauncher &) = delete;

    bool isLocked() const { return m_locked; }
    // Tells it to let go of the lock, after the delay it was started with.
    void release();
    // Lets go and waits until it has.
    void end();
    // Ends without letting go: the lock file stays behind.
    void crash();

private:
    QProcess m_process;
    bool m_locked = false;
};

#endif
