#include "filenotices.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace FileNotices {

namespace {
struct Queue
{
    QMutex mutex;
    QList<Notice> notices;
    QSet<QString> toldOnce;
    std::function<void()> listener;
};

Queue &queue()
{
    static Queue instance;
    return instance;
}

bool isToldOnce(Kind kind)
{
    return kind == Kind::NotRegular || kind == Kind::UnusableTabName;
}
} // namespace

void add(Kind kind, const QString &subject)
{
    Queue &q = queue();
    QMutexLocker locker(&q.mutex);
    if (isToldOnce(kind)) {
        // Names and files count within one working directory.
        const QString key = QString::number(static_cast<int>(kind)) + QLatin1Char(':')
            + QDir::currentPath() + QLatin1Char(':') + subject;
        if (q.toldOnce.contains(key))
            return;
        q.toldOnce.insert(key);
    }
    q.notices.append(Notice{kind, subject});
    // Called under the lock, so a listener that is being removed is never
    // called afterwards.
    if (q.listener)
        q.listener();
}

QList<Notice> take()
{
    Queue &q = queue();
    QMutexLocker locker(&q.mutex);
    QList<Notice> taken;
    taken.swap(q.notices);
    return taken;
}

void setListener(std::function<void()> listener)
{
    Queue &q = queue();
    QMutexLocker locker(&q.mutex);
    q.listener = std::move(listener);
}

} // namespace FileNotices
