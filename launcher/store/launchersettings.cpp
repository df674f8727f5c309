/*
 * Carries settings between a LauncherSettings value and one group of main.ini. Reading starts from
 * the struct's defaults, and take overwrites a field only when its reader understood the text.
 * Writing produces text the same readers accept, then updates the tab paths and commits, in that
 * order. The key whose failure was told lies in the same group but outside the struct, so saving
 * the settings does not set it.
 */
#include "launchersettings.h"

#include "filenotices.h"
#include "inifile.h"
#include "tabpaths.h"

#include <QKeySequence>

#include <optional>

namespace {
const QString KeyKey = QStringLiteral("Taste");
const QString TrayIconKey = QStringLiteral("Infobereich");
const QString CloseToTrayKey = QStringLiteral("ImInfobereichWeiterlaufen");
const QString HideAfterStartKey = QStringLiteral("NachDemStartenAusblenden");
const QString KeyFailureToldKey = QStringLiteral("TasteBelegtGemeldet");
// What the dialog calls no key at all, and what is written for it.
const QString NoKey = QStringLiteral("Keine");

// SettingsGroup is defined further down and constructed after the constants above, so this must
// not be used to initialise one of them.
QString keyIn(const QString &key)
{
    return IniStore::SettingsGroup + QLatin1Char('/') + key;
}

// A key as Qt writes it, or as the German dialog names it ("Strg+Alt+
// Leertaste"); nothing when neither reads it whole.
std::optional<QString> readKey(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty string inside the optional means no key and counts as read; nullopt is what take
    // reports as damage.
    if (trimmed.isEmpty() || trimmed.compare(NoKey, Qt::CaseInsensitive) == 0)
        return QString();
    for (const auto format : {QKeySequence::PortableText, QKeySequence::NativeText}) {
        const QKeySequence sequence = QKeySequence::fromString(trimmed, format);
        bool whole = !sequence.isEmpty();
        for (int i = 0; whole && i < sequence.count(); ++i) {
            // With the modifiers masked off, 0 means that no key was left and Key_unknown that Qt
            // did not know the name. One such part rejects the whole sequence in this format.
            const int key = sequence[i] & ~Qt::KeyboardModifierMask;
            whole = key != 0 && key != Qt::Key_unknown;
        }
        if (whole)
            return sequence.toString(QKeySequence::PortableText);
    }
    return std::nullopt;
}

std::optional<bool> readSwitch(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("1"))
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QString switchText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The value of `key` read by `read` into `target`; a missing one leaves the
// default, one that cannot be read too, and says so.
template<typename Value, typename Reader>
void take(const IniFile &ini, const QString &key, Reader read, Value &target)
{
    if (!ini.contains(keyIn(key)))
        return;
    // Tests whether the optional holds a value, not the value itself: a switch read as false or an
    // empty key is stored too.
    if (const auto value = read(ini.text(keyIn(key))))
        target = *value;
    else
        FileNotices::add(FileNotices::Kind::DamagedSetting, ini.path(), 0, key);
}
} // namespace

QString LauncherSettings::defaultGlobalKey()
{
    return QStringLiteral("Ctrl+Alt+Space");
}

// Keys are compared as text, so both sides need the portable spelling that readKey returns.
bool LauncherSettings::operator==(const LauncherSettings &other) const
{
    return globalKey == other.globalKey && trayIcon == other.trayIcon && closeToTray == other.closeToTray
        && hideAfterSearchStart == other.hideAfterSearchStart;
}

namespace IniStore {

const QString SettingsGroup = QStringLiteral("Einstellungen");

LauncherSettings launcherSettings(const QString &mainIni)
{
    const IniFile ini(mainIni, IniFile::Access::Read);
    LauncherSettings settings;
    take(ini, KeyKey, readKey, settings.globalKey);
    take(ini, TrayIconKey, readSwitch, settings.trayIcon);
    take(ini, CloseToTrayKey, readSwitch, settings.closeToTray);
    take(ini, HideAfterStartKey, readSwitch, settings.hideAfterSearchStart);
    return settings;
}

bool writeLauncherSettings(const QString &mainIni, const LauncherSettings &settings)
{
    IniFile ini(mainIni, IniFile::Access::Write);
    // No key is written as a word that readKey turns back into an empty string; with the value
    // missing, the next read would give the default key.
    ini.setValue(keyIn(KeyKey), settings.globalKey.isEmpty() ? NoKey : settings.globalKey);
    ini.setValue(keyIn(TrayIconKey), switchText(settings.trayIcon));
    ini.setValue(keyIn(CloseToTrayKey), switchText(settings.closeToTray));
    ini.setValue(keyIn(HideAfterStartKey), switchText(settings.hideAfterSearchStart));
    // A write of main.ini, like every other one.
    writeResolvedTabPaths(ini);
    return ini.commit();
}

QString keyFailureTold(const QString &mainIni)
{
    return IniFile(mainIni, IniFile::Access::Read).text(keyIn(KeyFailureToldKey));
}

bool setKeyFailureTold(const QString &mainIni, const QString &key)
{
    IniFile ini(mainIni, IniFile::Access::Write);
    ini.setValue(keyIn(KeyFailureToldKey), key);
    writeResolvedTabPaths(ini);
    return ini.commit();
}

} // namespace IniStore
