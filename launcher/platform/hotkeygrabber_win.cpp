// Windows: the key registered with RegisterHotKey for a hidden message-only
// window of our own. WM_HOTKEY then comes to that window's procedure, also
// while a modal loop runs (a window being moved, a menu open), where a
// message posted to the thread alone would be dropped.
#include "hotkeygrabber.h"

#include <QChar>
#include <QtDebug>

#include <windows.h>

namespace {

struct KeyPair
{
    int qtKey;
    UINT virtualKey;
};

const KeyPair SpecialKeys[] = {
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD},
    {Qt::Key_Refresh, VK_BROWSER_REFRESH},
    {Qt::Key_Stop, VK_BROWSER_STOP},
    {Qt::Key_Search, VK_BROWSER_SEARCH},
    {Qt::Key_Favorites, VK_BROWSER_FAVORITES},
    {Qt::Key_HomePage, VK_BROWSER_HOME},
    {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
    {Qt::Key_VolumeMute, VK_VOLUME_MUTE},
    {Qt::Key_VolumeUp, VK_VOLUME_UP},
    {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaStop, VK_MEDIA_STOP},
    {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK},
    {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK},
    {Qt::Key_LaunchMail, VK_LAUNCH_MAIL},
    {Qt::Key_LaunchMedia, VK_LAUNCH_MEDIA_SELECT},
    {Qt::Key_Launch0, VK_LAUNCH_APP1},
    {Qt::Key_Launch1, VK_LAUNCH_APP2},
};

// 0 when Windows has no key for it.
UINT virtualKeyOf(int key)
{
    // Windows has F1 to F24 only.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    // Letters and digits are their own virtual keys.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);
    for (const KeyPair &pair : SpecialKeys) {
        if (pair.qtKey == key)
            return pair.virtualKey;
    }
    // Punctuation and the letters of other languages sit where the keyboard
    // layout puts them; Qt names letters by their capitals.
    if (key > Qt::Key_Space && key <= 0xffff) {
        const SHORT found = VkKeyScanW(wchar_t(QChar(key).toLower().unicode()));
        if (found != -1)
            return UINT(found & 0xff);
    }
    return 0;
}

const wchar_t WindowClass[] = L"ZerivuradHotkeyWindow";
const int HotkeyId = 1;

class WindowsHotkeyGrabber final : public HotkeyGrabber
{
public:
    explicit WindowsHotkeyGrabber(std::function<void()> pressed)
        : m_pressed(std::move(pressed))
    {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &WindowsHotkeyGrabber::windowProcedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = WindowClass;
        // Registered once per process; the later calls find it there.
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        else
            qWarning("CreateWindowExW for the hot key: error %lu", GetLastError());
    }

    ~WindowsHotkeyGrabber() override
    {
        release();
        if (m_window)
            DestroyWindow(m_window);
    }

    bool available() const override { return m_window != nullptr; }

    Outcome grab(int key, Qt::KeyboardModifiers modifiers) override
    {
        release();
        const UINT virtualKey = virtualKeyOf(key);
        if (virtualKey == 0)
            return Outcome::NoSuchKey;
        // Held down, the key calls once.
        UINT flags = MOD_NOREPEAT;
        if (modifiers & Qt::ControlModifier)
            flags |= MOD_CONTROL;
        if (modifiers & Qt::AltModifier)
            flags |= MOD_ALT;
        if (modifiers & Qt::ShiftModifier)
            flags |= MOD_SHIFT;
        if (modifiers & Qt::MetaModifier)
            flags |= MOD_WIN;
        if (!RegisterHotKey(m_window, HotkeyId, flags, virtualKey)) {
            // ERROR_HOTKEY_ALREADY_REGISTERED: another program has it. The
            // user hears the same for anything else.
            const DWORD error = GetLastError();
            if (error != ERROR_HOTKEY_ALREADY_REGISTERED)
                qWarning("RegisterHotKey: error %lu", error);
            return Outcome::Busy;
        }
        m_registered = true;
        return Outcome::Taken;
    }

    void release() override
    {
        if (m_registered)
            UnregisterHotKey(m_window, HotkeyId);
        m_registered = false;
    }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_HOTKEY && wParam == HotkeyId) {
            auto *grabber = reinterpret_cast<WindowsHotkeyGrabber *>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (grabber && grabber->m_registered)
                grabber->m_pressed();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::function<void()> m_pressed;
    HWND m_window = nullptr;
    bool m_registered = false;
};

} // namespace

std::unique_ptr<HotkeyGrabber> HotkeyGrabber::create(std::function<void()> pressed)
{
    return std::make_unique<WindowsHotkeyGrabber>(std::move(pressed));
}
