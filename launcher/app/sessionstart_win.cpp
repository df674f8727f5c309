#include "sessionstart.h"

#include <QDir>
#include <QSettings>

#include <windows.h>
#include <shellapi.h>

// Windows starts at log-in each command in the user's Run key. Ours is a
// value named after the folder; since a command there has no folder of its
// own, the folder is passed with FolderOption.

namespace SessionStart {

namespace {
const QString RunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// A command line of Windows is at most 32,767 characters.
constexpr int MaxCommandChars = 32767;

// One argument as CommandLineToArgvW reads it back: always in quotes (the
// path may hold blanks), a quote escaped, and backslashes doubled where a
// quote follows them.
QString quotedArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        quoted += QString(c == QLatin1Char('"') ? 2 * backslashes + 1 : backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(2 * backslashes, QLatin1Char('\\'));
    return quoted + QLatin1Char('"');
}

QStringList split(const QString &command)
{
    QStringList words;
    if (command.isEmpty() || command.size() > MaxCommandChars)
        return words;
    int count = 0;
    LPWSTR *argv = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(command.utf16()), &count);
    if (!argv)
        return words;
    for (int i = 0; i < count; ++i)
        words << QString::fromWCharArray(argv[i]);
    LocalFree(argv);
    return words;
}
} // namespace

State state(const Launcher &launcher)
{
    State state;
    const QSettings run(RunKey, QSettings::NativeFormat);
    const QStringList words = split(run.value(entryName(launcher.folder)).toString());
    if (words.isEmpty())
        return state;
    if (!sameProgram(words.first(), launcher.program)) {
        state.otherProgram = words.first();
        return state;
    }
    state.on = true;
    state.trayOnly = words.contains(QLatin1String(TrayOption));
    return state;
}

QString set(const Launcher &launcher, bool on, bool trayOnly)
{
    const State now = state(launcher);
    if (!now.otherProgram.isEmpty())
        return QString();
    QSettings run(RunKey, QSettings::NativeFormat);
    const QString name = entryName(launcher.folder);
    if (!on) {
        if (now.on)
            run.remove(name);
    } else {
        QStringList command{quotedArgument(QDir::toNativeSeparators(launcher.program))};
        for (const QString &argument : arguments(launcher, trayOnly))
            command << quotedArgument(argument);
        run.setValue(name, command.join(QLatin1Char(' ')));
    }
    run.sync();
    if (run.status() != QSettings::NoError)
        return QStringLiteral("Der Eintrag „%1“ unter „Autostart“ in der Registrierung kann nicht geändert werden.")
            .arg(name);
    return QString();
}

} // namespace SessionStart
