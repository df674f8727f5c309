#ifndef GLOBALHOTKEY_H
#define GLOBALHOTKEY_H

#include <QKeySequence>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class HotkeyGrabber;

// The key that calls the launcher from any program: one key with modifiers,
// taken from the whole desktop while it is set. Windows registers it
// (RegisterHotKey), X11 grabs it on the root window; a Wayland session lets
// no program do either, and there the object only says so. Made and used
// on the GUI thread, while the QGuiApplication lives.
class GlobalHotkey : public QObject
{
    Q_OBJECT
public:
    explicit GlobalHotkey(QObject *parent = nullptr);
    ~GlobalHotkey() override;

    // Lets go of the key held so far and takes `shortcut`; an empty sequence
    // only lets go. True when that worked (the key is held, or none was
    // asked for); otherwise errorText() says why, and failed() has told it
    // unless it was told for this key before or keys cannot be taken here.
    bool setShortcut(const QKeySequence &shortcut);
    QKeySequence shortcut() const;

    // The key is held: pressing it emits activated().
    bool isActive() const;
    // Keys can be taken in this session at all (not under Wayland, not on
    // Qt's offscreen platform).
    bool isAvailable() const;
    // Why the shortcut set last is not held (German); empty when it is, or
    // when none is set.
    QString errorText() const;
    // Why `shortcut` can never be the key, whatever the system says (several
    // keys in a row, modifiers alone, a letter without Strg or Alt), in
    // German; empty when it may be tried. An empty sequence ("Keine") may.
    static QString refusalFor(const QKeySequence &shortcut);

signals:
    void activated();
    // The key could not be taken. Said once per key for the life of the
    // object, so applying the same setting again does not repeat it.
    void failed(const QString &message);

private:
    void refuse(const QString &message);
    QString unavailableText() const;

    std::unique_ptr<HotkeyGrabber> m_grabber;
    QKeySequence m_shortcut;
    bool m_active = false;
    QString m_errorText;
    QSet<QString> m_told;
};

#endif
