// GIO's headers name struct members "signals", which Qt defines as a
// keyword macro; they come first, with the macro out of the way.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#pragma pop_macro("signals")

#include "desktopentrylauncher.h"

#include "desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace DesktopEntryLauncher {

namespace {
GDesktopAppInfo *loadEntry(const QString &path)
{
    // GIO opens what it is given and would wait on a pipe for ever; a device
    // never ends. isFile() follows links.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    return g_desktop_app_info_new_from_filename(file.constData());
}

// Runs in the started child between fork and exec, where only
// async-signal-safe calls are allowed; chdir is one.
void enterFolder(gpointer folder)
{
    if (chdir(static_cast<const char *>(folder)) != 0) {
        // Stays in the launcher's folder; starting matters more.
    }
}

// Empty when GIO made `info`, which it lets go of; else why not.
QString judged(GDesktopAppInfo *info, const QString &path)
{
    if (info) {
        g_object_unref(info);
        return QString();
    }
    return QStringLiteral("Der Desktop-Eintrag \u201E%1\u201C kann nicht gestartet werden: sein Programm ist "
                          "nicht installiert oder seine Exec-Zeile ist fehlerhaft.")
        .arg(QFileInfo(path).fileName());
}
} // namespace

bool launch(const QString &path)
{
    GDesktopAppInfo *info = loadEntry(path);
    if (!info)
        return false;
    gchar *workingDirectory = g_desktop_app_info_get_string(info, "Path");
    const bool hasPath = workingDirectory && *workingDirectory;
    g_free(workingDirectory);
    QByteArray home = QFile::encodeName(QDir::homePath());
    GError *error = nullptr;
    // No URIs, so GIO drops the field codes for files (%f, %U, ...) instead
    // of passing anything on; without a Path GIO would leave the program in
    // the launcher's data folder.
    const gboolean started = g_desktop_app_info_launch_uris_as_manager(
        info, nullptr, nullptr, G_SPAWN_SEARCH_PATH, hasPath ? nullptr : enterFolder,
        hasPath ? nullptr : home.data(), nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(info);
    return started;
}

QString refusal(const QString &path)
{
    return judged(loadEntry(path), path);
}

QString refusal(const QString &path, const DesktopEntry &entry)
{
    GKeyFile *keys = g_key_file_new();
    const auto set = [keys](const char *key, const QString &value) {
        if (!value.isEmpty())
            g_key_file_set_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, value.toUtf8().constData());
    };
    set(G_KEY_FILE_DESKTOP_KEY_TYPE, entry.type());
    set(G_KEY_FILE_DESKTOP_KEY_NAME, entry.name());
    set(G_KEY_FILE_DESKTOP_KEY_EXEC, entry.exec());
    set(G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, entry.tryExec());
    GDesktopAppInfo *info = g_desktop_app_info_new_from_keyfile(keys);
    g_key_file_unref(keys);
    return judged(info, path);
}

} // namespace DesktopEntryLauncher
