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
#include <QHash>
#include <QMutex>

#include <sys/stat.h>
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

// The folders of PATH in order, "." for an empty one (the current folder),
// and whether each program asked about is installed, looked for once.
// Judges of several threads at once take turns with what was found.
struct Judge::Folders
{
    QList<QByteArray> path;
    QMutex mutex;
    QHash<QByteArray, bool> programs;

    bool isInstalled(const QByteArray &program);
};

namespace {
// GLib's test for a program: a file, no folder, the user may run (root, who
// may run anything, only one with an execute bit).
bool isProgramFile(const QByteArray &file)
{
    struct stat status;
    if (access(file.constData(), X_OK) != 0 || stat(file.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    return getuid() != 0 || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}
} // namespace

// A program named with a slash is that file; any other is looked for in the
// folders of PATH.
bool Judge::Folders::isInstalled(const QByteArray &program)
{
    const QMutexLocker locker(&mutex);
    auto known = programs.find(program);
    if (known != programs.end())
        return *known;
    bool found = false;
    if (program.contains('/')) {
        found = isProgramFile(program);
    } else {
        for (const QByteArray &folder : qAsConst(path)) {
            if (isProgramFile(folder + '/' + program)) {
                found = true;
                break;
            }
        }
    }
    programs.insert(program, found);
    return found;
}

Judge::Judge()
    : m_folders(std::make_unique<Folders>())
{
    // As GLib reads PATH, and its default where none is set.
    const QByteArray path = qEnvironmentVariableIsSet("PATH") ? qgetenv("PATH") : QByteArray("/bin:/usr/bin:.");
    for (const QByteArray &folder : path.split(':'))
        m_folders->path << (folder.isEmpty() ? QByteArray(".") : folder);
}

Judge::~Judge() = default;

QString Judge::refusal(const QString &path, const DesktopEntry &entry)
{
    // The message only when it is needed: most entries are taken.
    const auto refused = [&path] { return judged(nullptr, path); };
    if (entry.type() != QLatin1String("Application"))
        return refused();
    if (!entry.tryExec().isEmpty() && !m_folders->isInstalled(QFile::encodeName(entry.tryExec())))
        return refused();
    if (!entry.exec().isEmpty()) {
        // The program of the Exec line as GIO takes it, quotes and escapes undone.
        gint argc = 0;
        gchar **argv = nullptr;
        if (!g_shell_parse_argv(entry.exec().toUtf8().constData(), &argc, &argv, nullptr))
            return refused();
        const QByteArray program(argv[0]);
        g_strfreev(argv);
        if (!m_folders->isInstalled(program))
            return refused();
    }
    return QString();
}

} // namespace DesktopEntryLauncher
