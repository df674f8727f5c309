#include "filewatch.h"

#include "filestamp.h"
#include "volumes.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <thread>
#include <utility>

namespace {
using Snapshot = QHash<QString, FileStamp>;

// A save by rename changes the file's status time even where its size and
// time of change stay.
Snapshot lookAt(const QStringList &files)
{
    Snapshot snapshot;
    for (const QString &file : files)
        snapshot.insert(file, stampOf(file));
    return snapshot;
}
} // namespace

struct FileWatch::Seen
{
    Snapshot files;
};

// The polling thread's side; it may outlive the watch when a look never
// returns, so it holds nothing of the watch but this.
struct FileWatch::Poller
{
    QMutex mutex;
    QWaitCondition wake;
    bool stopping = false;
    bool asked = false;   // a look is wanted
    bool looking = false; // a look is under way
    QStringList files;
    Snapshot seen;
    FileStamp seenFolder;
    bool haveSeen = false;
    FileWatch *receiver = nullptr;

    void run()
    {
        QMutexLocker lock(&mutex);
        while (!stopping) {
            if (!asked) {
                wake.wait(&mutex);
                continue;
            }
            asked = false;
            looking = true;
            const QStringList looked = files;
            lock.unlock();
            const Snapshot now = lookAt(looked);
            // A file coming or going there changes the folder's times.
            const FileStamp folderNow = looked.isEmpty() ? FileStamp() : stampOf(QFileInfo(looked.first()).absolutePath());
            lock.relock();
            looking = false;
            if (looked != files) {
                haveSeen = false;
                continue; // other files meanwhile: their first look comes with the next poll
            }
            const bool differs = haveSeen && !(now == seen);
            const bool folderDiffers = haveSeen && folderNow != seenFolder;
            seen = now;
            seenFolder = folderNow;
            haveSeen = true;
            if (differs && receiver)
                QMetaObject::invokeMethod(receiver, &FileWatch::changed, Qt::QueuedConnection);
            if (folderDiffers && receiver)
                QMetaObject::invokeMethod(receiver, &FileWatch::folderChanged, Qt::QueuedConnection);
        }
    }
};

FileWatch::FileWatch(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_seen(new Seen)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FileWatch::settle);
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &FileWatch::poll);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        m_fileReported = true;
        m_settle.start();
    });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        m_folderReported = true;
        m_settle.start();
    });
}

FileWatch::~FileWatch()
{
    stopPolling();
}

void FileWatch::watch(const QStringList &files)
{
    m_files = files;
    m_fileReported = false;
    m_folderReported = false;
    m_settle.stop();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);

    const QString folder = files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath();
    if (!folder.isEmpty() && Volumes::holding(folder).mayBeSlow) {
        startPolling();
        return;
    }
    stopPolling();
    // Watched first and looked at after: a change in between is reported.
    QStringList present;
    if (!folder.isEmpty())
        present << folder;
    for (const QString &file : files) {
        if (QFileInfo::exists(file))
            present << file;
    }
    if (!present.isEmpty())
        m_watcher->addPaths(present);
    m_seen->files = lookAt(files);
}

void FileWatch::startPolling()
{
    if (!m_poller) {
        m_poller = std::make_shared<Poller>();
        m_poller->receiver = this;
        std::thread([poller = m_poller] { poller->run(); }).detach();
    }
    {
        QMutexLocker lock(&m_poller->mutex);
        m_poller->files = m_files;
        m_poller->haveSeen = false;
    }
    poll(); // the first look sets what counts as seen
    m_poll.start();
}

void FileWatch::stopPolling()
{
    m_poll.stop();
    if (!m_poller)
        return;
    QMutexLocker lock(&m_poller->mutex);
    m_poller->receiver = nullptr;
    m_poller->stopping = true;
    m_poller->wake.wakeAll();
    lock.unlock();
    m_poller.reset();
}

void FileWatch::settle()
{
    // A file replaced by a rename is a new file: it is watched anew.
    const QStringList watched = m_watcher->files();
    for (const QString &file : qAsConst(m_files)) {
        if (!watched.contains(file) && QFileInfo::exists(file))
            m_watcher->addPath(file);
    }
    // The folder reports every file in it, the launcher's own lock and
    // temporary files too; only a change of a watched file counts.
    const Snapshot now = lookAt(m_files);
    const bool differs = m_fileReported || !(now == m_seen->files);
    m_seen->files = now;
    m_fileReported = false;
    const bool folder = std::exchange(m_folderReported, false);
    if (differs)
        emit changed();
    if (folder)
        emit folderChanged();
}

void FileWatch::poll()
{
    QMutexLocker lock(&m_poller->mutex);
    if (m_poller->looking || m_poller->asked)
        return; // the last look has not come back
    m_poller->asked = true;
    m_poller->wake.wakeAll();
}
