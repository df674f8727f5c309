#ifndef HOTKEYGRABBER_H
#define HOTKEYGRABBER_H

#include <Qt>

#include <functional>
#include <memory>

// The platform's half of GlobalHotkey: takes one key from the desktop and
// calls back when it is pressed. One implementation per platform, chosen in
// CMake (hotkeygrabber_win.cpp, hotkeygrabber_x11.cpp, hotkeygrabber_none.cpp).
class HotkeyGrabber
{
public:
    enum class Outcome {
        Taken,
        // Another program holds the key.
        Busy,
        // The platform or the keyboard has no such key.
        NoSuchKey,
    };

    virtual ~HotkeyGrabber() = default;

    // Whether this session lets a program take keys at all.
    virtual bool available() const = 0;
    // `key` a Qt::Key, not a modifier; `modifiers` of Ctrl, Alt, Shift, Meta.
    // Holds nothing unless it returns Taken.
    virtual Outcome grab(int key, Qt::KeyboardModifiers modifiers) = 0;
    // Lets go of the key taken last, if any.
    virtual void release() = 0;

    // `pressed` is called on the GUI thread once per press; holding the key
    // down does not repeat it.
    static std::unique_ptr<HotkeyGrabber> create(std::function<void()> pressed);
};

#endif
