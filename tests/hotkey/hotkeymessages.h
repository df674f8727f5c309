#ifndef HOTKEYMESSAGES_H
#define HOTKEYMESSAGES_H

#include <QKeySequence>
#include <QString>

// What the user is told about a key that cannot be taken, as the tests
// expect it; `%1` stands for the key's name as Qt shows it.
namespace HotkeyMessages {

inline QString about(const QString &text, const QKeySequence &shortcut)
{
    return text.arg(shortcut.toString(QKeySequence::NativeText));
}

const QString Busy = QStringLiteral("Die Tastenkombination %1 wird schon von einem anderen Programm verwendet. "
                                    "Bitte unter „Einstellungen …“ eine andere wählen.");
const QString NoSuchKey = QStringLiteral("Die Tastenkombination %1 lässt sich nicht belegen: Diese Taste hat die "
                                         "Tastatur nicht, oder das System kennt sie nicht. Bitte unter "
                                         "„Einstellungen …“ eine andere wählen.");
const QString Wayland = QStringLiteral("Unter Wayland darf kein Programm eine Tastenkombination für sich "
                                       "belegen. Legen Sie in den Einstellungen des Desktops eine "
                                       "Tastenkombination auf den Befehl „Zerivurad --toggle“.");

} // namespace HotkeyMessages

#endif
