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
// Linux uses Qt's local socket; Windows a named pipe of the same name, since
// the Qt for Windows built here has no network module. One file per
// platform, chosen in CMake.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        Claimed,     // this start is the folder's launcher now
        AnotherRuns, // another launcher of the folder runs and has the request
        Failed,      // neither: the channel cannot be made; run on alone
    };

    // The channel of `folder` (compared after links) for the user running
    // this program.
    static QString nameFor(const QString &folder);

    explicit InstanceChannel(const QString &name, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Becomes the folder's launcher, or hands `request` to the one that is.
    Claim claim(const QByteArray &request);

signals:
    // A later start asked this launcher for something.
    void requested(const QByteArray &request);

private:
    // The longest request taken; anything longer is cut.
    static constexpr int MaxRequest = 64;
    // The platform's name for the user, part of every channel's name.
    static QString userKey();

    struct Private;
    std::unique_ptr<Private> d;
};

#endif
