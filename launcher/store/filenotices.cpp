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

QString message(const Notice &notice)
{
    const QString subject = notice.kind == Kind::UnusableTabName ? notice.subject
                                                                 : QDir::toNativeSeparators(notice.subject);
    QString text;
    switch (notice.kind) {
    case Kind::NotRegular:
        text = QStringLiteral("„%1“ ist keine gewöhnliche Datei und wird weder gelesen noch geschrieben.");
        break;
    case Kind::NotSaved:
        text = QStringLiteral("„%1“ konnte nicht gespeichert werden; die Änderung ist verworfen.");
        break;
    case Kind::DefaultsNotKept:
        text = QStringLiteral("„%1“ konnte nicht gespeichert werden. Die zwölf Standard-Tabs werden "
                              "angezeigt, können aber nicht behalten werden.");
        break;
    case Kind::UnusableTabName:
        text = QStringLiteral("Der Tab „%1“ aus main.ini hat einen Namen, der nicht als Dateiname "
                              "taugt. Er wird ohne Einträge angezeigt und nie gespeichert.");
        break;
    }
    return text.arg(subject);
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
