#ifndef TESTSTICK_H
#define TESTSTICK_H

#include <QString>

#include <memory>

class ScratchVolume;

// A stick for the tests of paths that follow it, seen under two names.
// Linux: a small tmpfs below /run/media, where udisks mounts sticks (so it
// counts as removable), mounted at first() and bound a second time at
// second(); this needs root. Windows: the two drive letters ("M:", "N:")
// that tests/catalog/storedpath-under-wine.sh maps to one folder in a Wine
// prefix of its own and names in ZERIVURAD_STICK_DRIVES; the script takes
// the first one away between its phases. What was mounted or made for the
// stick goes with the object.
class TestStick
{
public:
    // `name` tells the stick's folders apart from other tests'.
    explicit TestStick(const QString &name);
    ~TestStick();
    TestStick(const TestStick &) = delete;
    TestStick &operator=(const TestStick &) = delete;

    // Empty when the stick is there; else why not, for QSKIP.
    QString missing() const { return m_missing; }
    QString first() const { return m_first; }
    QString second() const { return m_second; }
    // Linux: takes the first mount away, leaving its folder behind, empty,
    // as when the stick is pulled out. Returns whether it went.
    bool unmountFirst();

private:
    QString m_missing;
    QString m_first;
    QString m_second;
    QString m_base;
    bool m_hadPlace = false;
    std::unique_ptr<ScratchVolume> m_volume;
};

#endif
