#include "servicestartwatch.h"

#include "noticetexts.h"

namespace {
// The starter gives the service manager two minutes per service (a password
// prompt may be open), and needs a moment to come up.
constexpr qint64 PerServiceMs = 125 * 1000;
constexpr qint64 StartingMs = 30 * 1000;
} // namespace

ServiceStartWatch::ServiceStartWatch(const QString &directory, const QStringList &names, qint64 since,
                                     QObject *parent)
    : QObject(parent)
    , m_directory(directory)
    , m_waiting(names)
    , m_since(since)
    , m_patienceMs(StartingMs + PerServiceMs * names.size())
{
    // Empty names are never asked for, so no record comes for them.
    m_waiting.removeAll(QString());
    m_timer.setInterval(LookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &ServiceStartWatch::look);
    m_age.start();
    m_timer.start();
}

void ServiceStartWatch::look()
{
    const QList<Handoff::ServiceResult> results = Handoff::takeResults(m_directory, m_waiting, m_since);
    for (const Handoff::ServiceResult &result : results) {
        m_waiting.removeOne(result.name);
        if (!result.outcome.started())
            m_failures << result;
    }
    const bool done = m_waiting.isEmpty() || m_age.hasExpired(m_patienceMs);
    if (!done)
        return;
    m_timer.stop();
    if (!m_failures.isEmpty())
        emit failed(NoticeTexts::servicesNotStarted(m_failures));
    deleteLater();
}
