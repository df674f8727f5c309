#ifndef VOLUMEPROBER_H
#define VOLUMEPROBER_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// Where a program stands, as far as a lookup could tell.
enum class ProgramReach {
    Unknown,     // no answer in time; it may come later
    Present,     // the program file is there
    Gone,        // its folder is there, the file is not
    Unreachable, // its folder cannot be reached: no such drive, share or mount
};

struct ProgramAnswer
{
    ProgramReach reach = ProgramReach::Unknown;
    // What the detail function made for a present program (its icon).
    QVariant detail;
};

// Looks programs up without ever letting a slow or hung volume hold up its
// caller. Every volume has one lookup thread of its own, which works through
// the paths asked for on it one after the other; a caller that waits for an
// answer waits at most as long as the volume's budget allows, and one slow
// volume costs one wait however many entries lie on it. A lookup on a hung
// network share or FUSE mount may never return and cannot be cancelled, so
// these threads are never joined: they are left behind when the prober goes,
// end when their lookup returns, and keep the process from nothing at exit.
// Every answer is signalled, on the prober's thread, whether or not someone
// waited for it; answers that come after the prober is gone are dropped.
class VolumeProber : public QObject
{
    Q_OBJECT

public:
    // Runs on the lookup threads, for each program found present. It must be
    // safe on any thread and hold what it needs by itself: it may still run
    // after the prober is gone.
    using Detail = std::function<QVariant(const QString &path)>;

    // How long the answers of a network share or FUSE mount are waited for,
    // counted from the oldest question still open on it. Small, because the
    // window must come up as soon as with local programs alone; what comes
    // later is filled in, mostly before the window is shown at all.
    static constexpr int DefaultSlowVolumeBudgetMs = 1;
    // How long one lookup on any other volume may take before its volume
    // counts as hung (a local folder may link onto a share).
    static constexpr int StalledLookupMs = 2000;

    // For tests whose healthy test volume must answer on a busy machine.
    static void setSlowVolumeBudget(int milliseconds);
    static int slowVolumeBudget();

    explicit VolumeProber(Detail detail = Detail(), QObject *parent = nullptr);
    ~VolumeProber() override;

    // The rule, asked of the file system at once and without a time limit:
    // present; gone only when the folder that holds the program is there
    // and not empty (an empty folder is most often the mount point of a
    // volume that is not there); otherwise unreachable. An empty path names
    // nothing to reach and counts as gone.
    static ProgramReach lookUp(const QString &path);

    // Starts looking up every path that has no answer and no open question;
    // each volume takes them in the order given. Many paths are asked a
    // moment later, from a thread of their own.
    void request(const QStringList &paths);
    // Moves the open questions for these paths ahead of the others on their
    // volumes, in this order (the tab the user looks at before the rest).
    void hurry(const QStringList &paths);
    // The answer for `path` if there is one already, else Unknown; asks nothing.
    ProgramAnswer known(const QString &path) const;
    // The answer for `path`, asked for if need be; waits for it while the
    // budget of its volume lasts, else gives Unknown. Safe on any thread.
    ProgramAnswer await(const QString &path);
    // Later requests look the programs up again. Open questions stay open.
    void forgetAnswers();

signals:
    // Every answer, as it comes. Answers that come close together are
    // signalled one after the other from one event, so a burst costs the
    // receiver one turn of its event loop.
    void answered(const QString &path, const ProgramAnswer &answer);

private:
    // More paths than this are asked from a thread of their own.
    static constexpr int AskedAtOnce = 64;

    struct Shared;
    static void ask(const std::shared_ptr<Shared> &shared, const QStringList &paths);
    static void work(std::shared_ptr<Shared> shared, QString volume);
    void deliverAnswers();

    std::shared_ptr<Shared> m_shared;
};

#endif
