#ifndef SERVICESTARTWATCH_H
#define SERVICESTARTWATCH_H

#include "handoff.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Waits, without holding up the window, for the service starter's records
// of the names one start handed off (Handoff::takeResults), and tells the
// services that did not start. It looks a few times a second, never waiting
// for the record file's lock, and goes once every name has its record, or
// when the starter has had long enough (a password prompt may take a while
// for each service); what never came is not guessed at.
class ServiceStartWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int LookEveryMs = 200;

    // `since`: when the names were handed off, in milliseconds since 1970.
    ServiceStartWatch(const QString &directory, const QStringList &names, qint64 since, QObject *parent);

signals:
    // The notice line's words for the services that did not start.
    void failed(const QString &notice);

private:
    void look();

    QString m_directory;
    QStringList m_waiting;
    qint64 m_since;
    QList<Handoff::ServiceResult> m_failures;
    QTimer m_timer;
    QElapsedTimer m_age;
    qint64 m_patienceMs;
};

#endif
