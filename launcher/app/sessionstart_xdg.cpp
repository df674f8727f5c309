#include "sessionstart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <glib.h>

#include <memory>
#include <optional>

// The desktop starts at log-in every desktop entry in $XDG_CONFIG_HOME/
// autostart; ours is named after the folder and passes the folder as the
// entry's working directory.

namespace SessionStart {

namespace {
// An autostart entry is a few hundred bytes; a larger file is no entry of ours.
constexpr qint64 MaxEntryBytes = 64 * 1024;

QString entryFile(const QString &folder)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
           + entryName(folder) + QStringLiteral(".desktop");
}

// An argument of Exec as the desktop-entry rules quote it: inside double
// quotes, with ", `, $ and \ escaped; % doubled since it starts field codes.
QString quotedArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return quoted + QLatin1Char('"');
}

// A value of the string type: a backslash is written as two.
QString escapedValue(const QString &value)
{
    QString escaped = value;
    return escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

struct KeyFileFree
{
    void operator()(GKeyFile *file) const { g_key_file_free(file); }
};

// The program and the arguments the entry's Exec names, or nothing where the
// file is no readable entry.
std::optional<QStringList> execOf(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.isSymLink() || info.size() > MaxEntryBytes)
        return std::nullopt;
    std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    if (!g_key_file_load_from_file(keys.get(), QFile::encodeName(file).constData(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    gchar *exec = g_key_file_get_string(keys.get(), "Desktop Entry", "Exec", nullptr);
    if (!exec)
        return std::nullopt;
    gint count = 0;
    gchar **argv = nullptr;
    const bool parsed = g_shell_parse_argv(exec, &count, &argv, nullptr);
    g_free(exec);
    if (!parsed)
        return std::nullopt;
    QStringList words;
    for (gint i = 0; i < count; ++i)
        words << QString::fromUtf8(argv[i]).replace(QStringLiteral("%%"), QStringLiteral("%"));
    g_strfreev(argv);
    if (words.isEmpty())
        return std::nullopt;
    return words;
}
} // namespace

State state(const Launcher &launcher)
{
    State state;
    const std::optional<QStringList> exec = execOf(entryFile(launcher.folder));
    if (!exec)
        return state;
    if (!sameProgram(exec->first(), launcher.program)) {
        state.otherProgram = exec->first();
        return state;
    }
    state.on = true;
    state.trayOnly = exec->contains(QLatin1String(TrayOption));
    return state;
}

QString set(const Launcher &launcher, bool on, bool trayOnly)
{
    const QString file = entryFile(launcher.folder);
    const State now = state(launcher);
    if (!now.otherProgram.isEmpty())
        return QString();
    if (!on) {
        if (QFileInfo(file).isSymLink() || !QFileInfo::exists(file) || !now.on)
            return QString();
        return QFile::remove(file) ? QString()
                                   : QStringLiteral("„%1“ lässt sich nicht entfernen.").arg(QDir::toNativeSeparators(file));
    }
    if (launcher.folder.contains(QLatin1Char('\n')) || launcher.program.contains(QLatin1Char('\n')))
        return QStringLiteral("Ein Ordner, dessen Name einen Zeilenumbruch enthält, kann nicht beim Anmelden gestartet werden.");
    if (QFileInfo::exists(file) && !now.on)
        return QStringLiteral("„%1“ gibt es schon und wird nicht überschrieben.").arg(QDir::toNativeSeparators(file));

    QStringList exec{quotedArgument(launcher.program)};
    for (const QString &argument : arguments(launcher, trayOnly))
        exec << quotedArgument(argument);
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Zerivurad\n"
                                  "Comment=Starts Zerivurad at log-in\n"
                                  "Comment[de]=Startet Zerivurad beim Anmelden\n"
                                  "Icon=de.zerivurad.Zerivurad\n"
                                  "Terminal=false\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                   + QStringLiteral("Exec=") + escapedValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    if (!launcher.dataFolder)
        text += QStringLiteral("Path=") + escapedValue(launcher.folder) + QLatin1Char('\n');

    const QString failed = QStringLiteral("„%1“ kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(file));
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return failed;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        return failed;
    return QString();
}

} // namespace SessionStart
