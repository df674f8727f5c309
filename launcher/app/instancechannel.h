#ifndef INSTANCECHANNEL_H
#define INSTANCECHANNEL_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// One launcher per working directory and user on this computer. The first
// start in a folder listens on a local channel named after the user and the
// folder; a later start hands its request ("show", "toggle") to that one and
// ends. A channel left behind by a launcher that crashed is taken over. Two
// computers sharing a folder do not see each other's channel; their launchers
// meet only in the files, which are merged on every save.
//
// Only the user's own launchers may be heard or believed: another local user
// who makes the channel's name first must neither receive the request nor
// keep this start from opening its window. Linux uses Qt's local socket in
// a folder only the user can make names in ($XDG_RUNTIME_DIR, else a folder
// of the user's own in the temporary folder, checked for owner and mode),
// and believes a listener only when the kernel says it runs as the same
// user. Windows uses a named pipe, since the Qt for Windows built here has no
// network module: its name holds the user's SID and session, its security
// lets only that user open it, and the process behind it must run as that
// user in that session. One file per platform, chosen in CMake.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        Claimed,     // this start is the folder's launcher now
        AnotherRuns, // another launcher of the folder runs and has the request
        NoAnswer,    // another launcher of the folder runs but did not answer in time: it hangs
        Failed,      // neither: the channel cannot be made (or is another user's); run on alone
    };

    // The channel of `folder` (compared after links) for the user running
    // this program.
    static QString nameFor(const QString &folder);

    explicit InstanceChannel(const QString &name, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Becomes the folder's launcher, or hands `request` to the one that is.
    Claim claim(const QByteArray &request);

    // What the user is told for Claim::NoAnswer, in German.
    static QString noAnswerMessage();

signals:
    // A later start asked this launcher for something.
    void requested(const QByteArray &request);

private:
    // The longest request taken; anything longer is cut.
    static constexpr int MaxRequest = 64;
    // The platform's name for the user (and on Windows the session), part
    // of every channel's name.
    static QString userKey();
    // How long a later start waits for the running launcher's answer.
    static constexpr int AnswerMs = 2000;

    struct Private;
    std::unique_ptr<Private> d;
};

#endif
