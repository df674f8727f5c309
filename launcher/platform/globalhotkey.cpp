/*
 * Takes one key combination from the system so that pressing it emits activated(), and words in
 * German why it could not. setShortcut() gives back the old combination, has refusalFor() check
 * the new one without touching the system, then asks the grabber. Refused and busy combinations go
 * through refuse(), which stores the text and can emit failed(); an unavailable platform only sets
 * the text. The wanted shortcut stays stored either way, so isActive() tells whether it is really
 * held.
 */
#include "globalhotkey.h"

#include "hotkeygrabber.h"

#include <QGuiApplication>

namespace {

// Other modifier bits, such as the one Qt sets for the number pad, are dropped before the check
// and the grab.
const Qt::KeyboardModifiers UsableModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

QString nameOf(const QKeySequence &shortcut)
{
    return shortcut.toString(QKeySequence::NativeText);
}

QString chooseAnother(const QString &why)
{
    return why + QStringLiteral(" Bitte unter „Einstellungen …“ eine andere wählen.");
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
    case Qt::Key_unknown:
    // What is left when a shortcut holds modifiers alone.
    case 0:
        return true;
    default:
        return false;
    }
}

// Keys that do no harm taken alone: function keys and the keys of media and
// programs. Taken alone, any other key (a letter, the space bar, Enter, the
// arrows) would be missing from every program's typing and moving.
bool mayStandAlone(int key)
{
    // The last test has no upper bound, so it would let Key_AltGr and Key_unknown through too;
    // refusalFor() must ask isModifierKey() first.
    return (key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Pause || key == Qt::Key_Print
        || key == Qt::Key_SysReq || key == Qt::Key_Help || key >= Qt::Key_Back;
}

} // namespace

GlobalHotkey::GlobalHotkey(QObject *parent)
    : QObject(parent)
    , m_grabber(HotkeyGrabber::create([this] { emit activated(); }))
{
}

GlobalHotkey::~GlobalHotkey()
{
    m_grabber->release();
}

bool GlobalHotkey::setShortcut(const QKeySequence &shortcut)
{
    // Only a shortcut already held is skipped; one that failed is tried again, as another program
    // may have released it by now.
    if (shortcut == m_shortcut && m_active)
        return true;
    // Released before any check, so an empty or refused shortcut leaves nothing taken; the former
    // one does not come back.
    m_grabber->release();
    m_active = false;
    m_errorText.clear();
    m_shortcut = shortcut;
    if (shortcut.isEmpty())
        return true;

    const QString refusal = refusalFor(shortcut);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    // Qt packs key and modifiers into one number: Ctrl+Alt+Z is 0x0c00005a, which splits into key
    // 0x5a and modifiers 0x0c000000.
    const int key = shortcut[0] & ~Qt::KeyboardModifierMask;
    const auto modifiers = Qt::KeyboardModifiers(shortcut[0] & Qt::KeyboardModifierMask) & UsableModifiers;
    if (!m_grabber->available()) {
        // Nothing the user chose can change that: said in the settings, not
        // pushed at every start.
        m_errorText = unavailableText();
        return false;
    }

    switch (m_grabber->grab(key, modifiers)) {
    case HotkeyGrabber::Outcome::Taken:
        m_active = true;
        return true;
    case HotkeyGrabber::Outcome::Busy:
        refuse(chooseAnother(QStringLiteral("Die Tastenkombination %1 wird schon von einem anderen Programm "
                                            "verwendet.")
                                 .arg(nameOf(shortcut))));
        return false;
    case HotkeyGrabber::Outcome::NoSuchKey:
        break;
    }
    refuse(chooseAnother(QStringLiteral("Die Tastenkombination %1 lässt sich nicht belegen: Diese Taste hat "
                                        "die Tastatur nicht, oder das System kennt sie nicht.")
                             .arg(nameOf(shortcut))));
    return false;
}

QString GlobalHotkey::refusalFor(const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return QString();
    if (shortcut.count() != 1) {
        return chooseAnother(QStringLiteral("„%1“ ist eine Folge mehrerer Tasten; zum Aufrufen dient eine "
                                            "einzelne Taste, etwa mit Strg und Alt.")
                                 .arg(nameOf(shortcut)));
    }
    const int key = shortcut[0] & ~Qt::KeyboardModifierMask;
    const auto modifiers = Qt::KeyboardModifiers(shortcut[0] & Qt::KeyboardModifierMask) & UsableModifiers;
    if (isModifierKey(key)) {
        return chooseAnother(QStringLiteral("Die Tastenkombination %1 enthält keine Taste außer Strg, Alt, "
                                            "Umschalt und dergleichen.")
                                 .arg(nameOf(shortcut)));
    }
    // Shift does not count here, since typing needs it too: Shift+A is refused, while Shift+F5
    // passes through mayStandAlone().
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !mayStandAlone(key)) {
        return QStringLiteral("Ohne Strg oder Alt fehlte %1 beim Schreiben in jedem Programm. "
                              "Bitte unter „Einstellungen …“ eine Kombination mit Strg oder Alt wählen.")
            .arg(nameOf(shortcut));
    }
    return QString();
}

QKeySequence GlobalHotkey::shortcut() const
{
    return m_shortcut;
}

bool GlobalHotkey::isActive() const
{
    return m_active;
}

bool GlobalHotkey::isAvailable() const
{
    return m_grabber->available();
}

QString GlobalHotkey::errorText() const
{
    return m_errorText;
}

void GlobalHotkey::refuse(const QString &message)
{
    // Set before the signal, so a slot that reads errorText() finds this message.
    m_errorText = message;
    const QString key = m_shortcut.toString(QKeySequence::PortableText);
    // A shortcut that keeps failing is reported once; later tries still renew the error text.
    if (m_told.contains(key))
        return;
    m_told.insert(key);
    emit failed(message);
}

QString GlobalHotkey::unavailableText() const
{
    const QString platform = QGuiApplication::platformName();
    // Under XWayland Qt reports another platform, so the session's variable is asked as well.
    if (platform.startsWith(QLatin1String("wayland")) || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("Unter Wayland darf kein Programm eine Tastenkombination für sich belegen. "
                              "Legen Sie in den Einstellungen des Desktops eine Tastenkombination auf den "
                              "Befehl „Zerivurad --toggle“.");
    }
    return QStringLiteral("Auf dieser Oberfläche („%1“) kann Zerivurad keine Tastenkombination belegen.")
        .arg(platform.isEmpty() ? QStringLiteral("ohne Bildschirm") : platform);
}
