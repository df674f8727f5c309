#ifndef FILEWATCH_H
#define FILEWATCH_H

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class QFileSystemWatcher;

// Tells when the launcher's files change, whoever changes them: another
// launcher on the same folder, another computer on a share, an editor.
//
// Where the system reports changes, it watches the files and their folder
// (a save by rename replaces a file and ends the watch on it) and says so a
// moment after the last report. Network shares and FUSE volumes report
// nothing from other computers, so there it compares size and times every
// two seconds on a thread of its own: a share that stops answering holds up
// that thread, never the caller, and a look still hanging is not repeated.
class FileWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int SettleMs = 100;
    static constexpr int PollMs = 2000;

    explicit FileWatch(QObject *parent = nullptr);
    ~FileWatch() override;

    // Watches these files from now on, in place of the ones before; their
    // present state counts as seen. They lie in one folder.
    void watch(const QStringList &files);
    // Whether the files are compared every PollMs instead of reported.
    bool isPolling() const { return m_poller != nullptr; }

signals:
    // One or more of the files changed (appeared, went, were rewritten).
    void changed();
    // Something in their folder changed: a file came, went or was renamed
    // there (the launcher's own lock files too), watched or not.
    void folderChanged();

private:
    void startPolling();
    void stopPolling();
    // A moment after the last report of the system.
    void settle();
    // Every PollMs while polling.
    void poll();

    struct Poller;
    // Shared with the polling thread; none while the system reports changes.
    std::shared_ptr<Poller> m_poller;
    QStringList m_files;
    QFileSystemWatcher *m_watcher;
    QTimer m_settle;
    QTimer m_poll;
    // What the files looked like when last seen, while reported.
    struct Seen;
    std::unique_ptr<Seen> m_seen;
    // Whether a report came for a file itself, not just for its folder.
    bool m_fileReported = false;
    // Whether one came for the folder.
    bool m_folderReported = false;
};

#endif
