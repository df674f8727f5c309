// X11: a passive grab of the key on the root window, one for each state of
// Caps Lock and Num Lock, since X matches the modifiers exactly and a key
// taken without them would not work while either is on. The presses reach
// Qt's connection and are picked out of it by a native event filter.
#include "hotkeygrabber.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QX11Info>
#include <QtDebug>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

namespace {

using KeySym = xcb_keysym_t;

struct KeyPair
{
    int qtKey;
    KeySym keysym;
};

const KeyPair SpecialKeys[] = {
    {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_ISO_Left_Tab},
    {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},
    {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},
    {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req},
    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},
    {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Prior},
    {Qt::Key_PageDown, XK_Next},
    {Qt::Key_Menu, XK_Menu},
    {Qt::Key_Help, XK_Help},
    {Qt::Key_Back, XF86XK_Back},
    {Qt::Key_Forward, XF86XK_Forward},
    {Qt::Key_Refresh, XF86XK_Refresh},
    {Qt::Key_Search, XF86XK_Search},
    {Qt::Key_Favorites, XF86XK_Favorites},
    {Qt::Key_HomePage, XF86XK_HomePage},
    {Qt::Key_VolumeDown, XF86XK_AudioLowerVolume},
    {Qt::Key_VolumeMute, XF86XK_AudioMute},
    {Qt::Key_VolumeUp, XF86XK_AudioRaiseVolume},
    {Qt::Key_MediaPlay, XF86XK_AudioPlay},
    {Qt::Key_MediaStop, XF86XK_AudioStop},
    {Qt::Key_MediaPrevious, XF86XK_AudioPrev},
    {Qt::Key_MediaNext, XF86XK_AudioNext},
    {Qt::Key_LaunchMail, XF86XK_Mail},
    {Qt::Key_Calculator, XF86XK_Calculator},
    {Qt::Key_Explorer, XF86XK_Explorer},
    {Qt::Key_Launch0, XF86XK_MyComputer},
    {Qt::Key_Launch1, XF86XK_Calculator},
};

// 0 when X has no key for it.
KeySym keysymOf(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    // Latin-1 keysyms are the characters themselves; Qt names letters by
    // their capitals, X by the character the key types without Shift.
    if (key >= Qt::Key_Space && key <= 0xff)
        return QChar(key).toLower().unicode();
    for (const KeyPair &pair : SpecialKeys) {
        if (pair.qtKey == key)
            return pair.keysym;
    }
    return 0;
}

// Which modifier bit each kind of key sets on this server; most servers use
// Mod1 for Alt, Mod2 for Num Lock and Mod4 for the Windows key (Qt's Meta).
struct ModifierBits
{
    uint16_t alt = XCB_MOD_MASK_1;
    uint16_t meta = XCB_MOD_MASK_4;
    uint16_t numLock = XCB_MOD_MASK_2;
};

ModifierBits readModifierBits(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    ModifierBits bits;
    xcb_get_modifier_mapping_reply_t *reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return bits;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    bool altSeen = false, metaSeen = false, numLockSeen = false;
    // Shift, Lock and Control are fixed; the five others are free to assign.
    for (int modifier = 3; modifier < 8; ++modifier) {
        const auto bit = uint16_t(1u << modifier);
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                const KeySym sym = xcb_key_symbols_get_keysym(symbols, keycode, column);
                if (!altSeen && (sym == XK_Alt_L || sym == XK_Alt_R)) {
                    bits.alt = bit;
                    altSeen = true;
                } else if (!metaSeen && (sym == XK_Super_L || sym == XK_Super_R)) {
                    bits.meta = bit;
                    metaSeen = true;
                } else if (!numLockSeen && sym == XK_Num_Lock) {
                    bits.numLock = bit;
                    numLockSeen = true;
                }
            }
        }
    }
    free(reply);
    return bits;
}

// Every key of the keyboard that gives `keysym`, at any level.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t *symbols, KeySym keysym)
{
    std::vector<xcb_keycode_t> found;
    xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(symbols, keysym);
    if (!keycodes)
        return found;
    for (const xcb_keycode_t *code = keycodes; *code != XCB_NO_SYMBOL; ++code) {
        if (std::find(found.begin(), found.end(), *code) == found.end())
            found.push_back(*code);
    }
    free(keycodes);
    return found;
}

// The bits an X key event's state may hold for keys; the rest are buttons.
const uint16_t KeyModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL
    | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

class X11HotkeyGrabber final : public HotkeyGrabber, public QAbstractNativeEventFilter
{
public:
    explicit X11HotkeyGrabber(std::function<void()> pressed)
        : m_pressed(std::move(pressed))
    {
    }

    ~X11HotkeyGrabber() override { release(); }

    bool available() const override
    {
        // Under XWayland a grab on the root window only sees keys while an
        // X program has the focus: as good as none.
        return QX11Info::isPlatformX11() && QX11Info::connection() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    }

    Outcome grab(int key, Qt::KeyboardModifiers modifiers) override
    {
        release();
        xcb_connection_t *connection = QX11Info::connection();
        const KeySym keysym = keysymOf(key);
        if (!connection || keysym == 0)
            return Outcome::NoSuchKey;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
        if (!symbols)
            return Outcome::NoSuchKey;
        const std::vector<xcb_keycode_t> keycodes = keycodesOf(symbols, keysym);
        const ModifierBits bits = readModifierBits(connection, symbols);
        xcb_key_symbols_free(symbols);
        if (keycodes.empty())
            return Outcome::NoSuchKey;

        uint16_t mask = 0;
        if (modifiers & Qt::ShiftModifier)
            mask |= XCB_MOD_MASK_SHIFT;
        if (modifiers & Qt::ControlModifier)
            mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers & Qt::AltModifier)
            mask |= bits.alt;
        if (modifiers & Qt::MetaModifier)
            mask |= bits.meta;
        const uint16_t locks = uint16_t(XCB_MOD_MASK_LOCK | bits.numLock) & ~mask;
        const uint16_t lockStates[] = {0, uint16_t(XCB_MOD_MASK_LOCK & locks), uint16_t(bits.numLock & locks), locks};

        // All requests first, then one wait for their answers.
        const xcb_window_t root = QX11Info::appRootWindow();
        std::vector<Grab> asked;
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t keycode : keycodes) {
            for (uint16_t lockState : lockStates) {
                const Grab wanted{keycode, uint16_t(mask | lockState)};
                if (std::find(asked.begin(), asked.end(), wanted) != asked.end())
                    continue;
                asked.push_back(wanted);
                cookies.push_back(xcb_grab_key_checked(connection, 0, root, wanted.modifiers, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
        bool refused = false;
        for (size_t i = 0; i < asked.size(); ++i) {
            if (xcb_generic_error_t *error = xcb_request_check(connection, cookies[i])) {
                // BadAccess: another client holds it. Anything else would be
                // a fault of ours; the user hears the same either way.
                if (error->error_code != XCB_ACCESS)
                    qWarning("xcb_grab_key: error %d", int(error->error_code));
                free(error);
                refused = true;
            } else {
                m_grabs.push_back(asked[i]);
            }
        }
        if (refused) {
            release();
            return Outcome::Busy;
        }
        m_root = root;
        m_keycodes = keycodes;
        m_modifiers = mask;
        m_locks = locks;
        m_down = false;
        QCoreApplication::instance()->installNativeEventFilter(this);
        return Outcome::Taken;
    }

    void release() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        xcb_connection_t *connection = QX11Info::connection();
        if (connection && !m_grabs.empty()) {
            for (const Grab &grab : m_grabs)
                xcb_ungrab_key(connection, grab.keycode, QX11Info::appRootWindow(), grab.modifiers);
            xcb_flush(connection);
        }
        m_grabs.clear();
        m_keycodes.clear();
        m_down = false;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release have the same layout.
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        if (key->event != m_root
            || std::find(m_keycodes.begin(), m_keycodes.end(), key->detail) == m_keycodes.end())
            return false;
        if (type == XCB_KEY_RELEASE) {
            // Its modifiers may already be up; the grab sends it here alone.
            m_down = false;
            m_releasedAt = key->time;
            return true;
        }
        if ((key->state & KeyModifierMask & ~m_locks) != m_modifiers)
            return false;
        // Held down, the key repeats: as presses alone, or as releases and
        // presses of the same moment where the server does not say so.
        const bool repeat = m_down || key->time == m_releasedAt;
        m_down = true;
        if (!repeat) {
            // The press is the user's: a window it calls may take the focus,
            // which the window manager grants by this time.
            QX11Info::setAppTime(key->time);
            QX11Info::setAppUserTime(key->time);
            m_pressed();
        }
        return true;
    }

private:
    struct Grab
    {
        xcb_keycode_t keycode;
        uint16_t modifiers;
        bool operator==(const Grab &other) const
        {
            return keycode == other.keycode && modifiers == other.modifiers;
        }
    };

    std::function<void()> m_pressed;
    std::vector<Grab> m_grabs;
    std::vector<xcb_keycode_t> m_keycodes;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    uint16_t m_modifiers = 0;
    uint16_t m_locks = 0;
    bool m_down = false;
    xcb_timestamp_t m_releasedAt = XCB_CURRENT_TIME;
};

} // namespace

std::unique_ptr<HotkeyGrabber> HotkeyGrabber::create(std::function<void()> pressed)
{
    return std::make_unique<X11HotkeyGrabber>(std::move(pressed));
}
