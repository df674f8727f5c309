// Systems without a way of ours to take a key from the whole desktop.
#include "hotkeygrabber.h"

namespace {

class NoHotkeyGrabber final : public HotkeyGrabber
{
public:
    bool available() const override { return false; }
    Outcome grab(int, Qt::KeyboardModifiers) override { return Outcome::NoSuchKey; }
    void release() override {}
};

} // namespace

std::unique_ptr<HotkeyGrabber> HotkeyGrabber::create(std::function<void()>)
{
    return std::make_unique<NoHotkeyGrabber>();
}
