#include "volumeprober.h"

#include "threadpriority.h"
#include "volumes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QPointer>
#include <QVector>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

std::atomic<int> slowVolumeBudgetMs{VolumeProber::DefaultSlowVolumeBudgetMs};

struct Question
{
    QString path;
    Clock::time_point askedAt;
};

// How long a prober that goes waits for a local lookup under way.
constexpr int LocalLookupPatienceMs = 1000;

struct VolumeState
{
    bool mayBeSlow = false;
    bool working = false;
    // Open questions in the order they are answered; the first is the one
    // being looked up while `working`.
    QList<Question> questions;
    Clock::time_point lookupStartedAt;
};

template<typename SharedState>
bool isWanted(SharedState &shared)
{
    QMutexLocker lock(&shared.mutex);
    return shared.receiver != nullptr;
}

QString absolute(const QString &path)
{
    // Lexical only: resolving links would touch the volume.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

struct VolumeProber::Shared
{
    QMutex mutex;
    QWaitCondition changed;
    // Null once the prober is gone; answers then go nowhere.
    VolumeProber *receiver = nullptr;
    Detail detail;
    QHash<QString, VolumeState> volumes;
    // Path asked about -> its volume, while the question is open.
    QHash<QString, QString> open;
    QHash<QString, ProgramAnswer> answers;
    // Answers not yet signalled; an event to signal them is on its way
    // whenever this is not empty.
    QList<QPair<QString, ProgramAnswer>> undelivered;

    // When waiting for an answer on `volume` stops being worth it.
    Clock::time_point deadline(const VolumeState &volume) const
    {
        const Clock::time_point oldest = volume.questions.first().askedAt;
        if (volume.mayBeSlow)
            return oldest + std::chrono::milliseconds(slowVolumeBudgetMs.load());
        const Clock::time_point since = volume.working ? std::max(oldest, volume.lookupStartedAt) : oldest;
        return since + std::chrono::milliseconds(StalledLookupMs);
    }
};

void VolumeProber::setSlowVolumeBudget(int milliseconds)
{
    slowVolumeBudgetMs = milliseconds;
}

int VolumeProber::slowVolumeBudget()
{
    return slowVolumeBudgetMs;
}

VolumeProber::VolumeProber(Detail detail, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = this;
    m_shared->detail = std::move(detail);
}

VolumeProber::~VolumeProber()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->receiver = nullptr;
    // Threads still looking stop after their lookup; what they had queued goes.
    for (VolumeState &volume : m_shared->volumes) {
        if (volume.questions.size() > 1)
            volume.questions.erase(volume.questions.begin() + 1, volume.questions.end());
    }
    m_shared->changed.wakeAll();
    // A lookup of a local volume that is under way is waited for, briefly:
    // a program that ends while a thread is inside the system's icon lookup
    // can hang on its way out (seen under Wine). Slow volumes are not.
    const QDeadlineTimer patience(LocalLookupPatienceMs);
    const auto localLookupUnderWay = [this] {
        return std::any_of(m_shared->volumes.cbegin(), m_shared->volumes.cend(),
                           [](const VolumeState &volume) { return volume.working && !volume.mayBeSlow; });
    };
    while (localLookupUnderWay() && m_shared->changed.wait(&m_shared->mutex, patience)) {
    }
}

ProgramReach VolumeProber::lookUp(const QString &path)
{
    if (path.isEmpty())
        return ProgramReach::Gone;
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir())
        return ProgramReach::Unreachable;
    if (file.exists())
        return ProgramReach::Present;
    if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return ProgramReach::Unreachable;
    return ProgramReach::Gone;
}

void VolumeProber::request(const QStringList &paths)
{
    // Many paths are sorted to their volumes on a thread of their own, so
    // that the caller, the window building its tabs, does not wait for that
    // either.
    if (paths.size() > AskedAtOnce) {
        std::thread([shared = m_shared, paths] {
            ThreadPriority::yieldToWindow();
            ask(shared, paths);
        }).detach();
        return;
    }
    ask(m_shared, paths);
}

void VolumeProber::ask(const std::shared_ptr<Shared> &shared, const QStringList &paths)
{
    QStringList fresh;
    {
        QMutexLocker lock(&shared->mutex);
        if (!shared->receiver)
            return;
        for (const QString &path : paths) {
            if (!shared->answers.contains(path) && !shared->open.contains(path))
                fresh << path;
        }
    }
    // Found without the lock: the lookups and the callers go on meanwhile.
    QStringList absolutePaths;
    absolutePaths.reserve(fresh.size());
    for (const QString &path : qAsConst(fresh))
        absolutePaths << absolute(path);
    const QVector<Volumes::Volume> volumes = Volumes::holdingEach(absolutePaths);

    QMutexLocker lock(&shared->mutex);
    const Clock::time_point now = Clock::now();
    for (int i = 0; i < fresh.size(); ++i) {
        const QString &path = fresh.at(i);
        if (shared->answers.contains(path) || shared->open.contains(path))
            continue;
        const Volumes::Volume &where = volumes.at(i);
        VolumeState &volume = shared->volumes[where.key];
        volume.mayBeSlow = where.mayBeSlow;
        volume.questions << Question{path, now};
        shared->open.insert(path, where.key);
        if (!volume.working) {
            volume.working = true;
            volume.lookupStartedAt = now;
            std::thread(&VolumeProber::work, shared, where.key).detach();
        }
    }
}

void VolumeProber::hurry(const QStringList &paths)
{
    QMutexLocker lock(&m_shared->mutex);
    QHash<QString, QList<Question>> hurried;
    for (const QString &path : paths) {
        const auto open = m_shared->open.constFind(path);
        if (open == m_shared->open.constEnd())
            continue;
        VolumeState &volume = m_shared->volumes[*open];
        // The first question of a working volume is being looked up already.
        for (int i = volume.working ? 1 : 0; i < volume.questions.size(); ++i) {
            if (volume.questions.at(i).path == path) {
                hurried[*open] << volume.questions.takeAt(i);
                break;
            }
        }
    }
    for (auto it = hurried.cbegin(); it != hurried.cend(); ++it) {
        VolumeState &volume = m_shared->volumes[it.key()];
        const int front = volume.working && !volume.questions.isEmpty() ? 1 : 0;
        for (int i = 0; i < it->size(); ++i)
            volume.questions.insert(front + i, it->at(i));
    }
}

ProgramAnswer VolumeProber::known(const QString &path) const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->answers.value(path);
}

ProgramAnswer VolumeProber::await(const QString &path)
{
    request({path});
    QMutexLocker lock(&m_shared->mutex);
    for (;;) {
        const auto answered = m_shared->answers.constFind(path);
        if (answered != m_shared->answers.constEnd())
            return *answered;
        const auto open = m_shared->open.constFind(path);
        if (open == m_shared->open.constEnd())
            return ProgramAnswer(); // forgotten meanwhile
        const VolumeState &volume = m_shared->volumes[*open];
        const Clock::time_point deadline = m_shared->deadline(volume);
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return ProgramAnswer();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        m_shared->changed.wait(&m_shared->mutex, qMax<unsigned long>(1, ulong(left.count())));
    }
}

void VolumeProber::forgetAnswers()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->answers.clear();
}

void VolumeProber::deliverAnswers()
{
    QList<QPair<QString, ProgramAnswer>> answers;
    {
        QMutexLocker lock(&m_shared->mutex);
        answers.swap(m_shared->undelivered);
    }
    // A receiver may end the prober's life on the way.
    const QPointer<VolumeProber> alive(this);
    for (const auto &answer : qAsConst(answers)) {
        if (!alive)
            return;
        emit answered(answer.first, answer.second);
    }
}

void VolumeProber::work(std::shared_ptr<Shared> shared, QString key)
{
    // Lookups and icons come a moment later; the window and the user's
    // clicks come first.
    ThreadPriority::yieldToWindow();
    for (;;) {
        QString path;
        Detail detail;
        {
            QMutexLocker lock(&shared->mutex);
            VolumeState &volume = shared->volumes[key];
            if (volume.questions.isEmpty() || !shared->receiver) {
                volume.working = false;
                volume.questions.clear();
                shared->changed.wakeAll();
                return;
            }
            path = volume.questions.first().path;
            volume.lookupStartedAt = Clock::now();
            detail = shared->detail;
        }

        ProgramAnswer answer;
        answer.reach = lookUp(path);
        if (answer.reach == ProgramReach::Present && detail && isWanted(*shared))
            answer.detail = detail(path);

        QMutexLocker lock(&shared->mutex);
        VolumeState &volume = shared->volumes[key];
        if (!volume.questions.isEmpty())
            volume.questions.removeFirst();
        shared->open.remove(path);
        VolumeProber *receiver = shared->receiver;
        if (!receiver)
            continue;
        shared->answers.insert(path, answer);
        shared->undelivered.append(qMakePair(path, answer));
        if (shared->undelivered.size() == 1) {
            // Posted while the lock keeps the prober alive; a prober deleted
            // before the event is delivered takes the event with it.
            QMetaObject::invokeMethod(
                receiver, [receiver] { receiver->deliverAnswers(); }, Qt::QueuedConnection);
        }
        shared->changed.wakeAll();
    }
}
