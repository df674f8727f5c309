#include "entryiconprovider.h"

#include "desktopentry.h"
#include "programfile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QStringList>

namespace {
const QString ExecutableIconName = QStringLiteral("application-x-executable");

// The data folders of the XDG rules, the user's first; relative entries
// are not valid there and are skipped.
QStringList dataFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (QDir::isAbsolutePath(home) ? home : QDir::homePath() + QStringLiteral("/.local/share"));
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &folder : system.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    return folders;
}

QStringList withMissing(QStringList paths, const QStringList &wanted)
{
    for (const QString &path : wanted) {
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

// Without a desktop (the offscreen platform, a bare X server) Qt knows no
// icon folders and no theme but hicolor, which holds programs' own icons
// but none for file kinds. Then the theme folders of the XDG rules are added
// and a common full theme is taken where one is installed.
void prepareIconTheme()
{
    QStringList themeFolders{QDir::homePath() + QStringLiteral("/.icons")};
    QStringList pictureFolders;
    for (const QString &folder : dataFolders()) {
        themeFolders << folder + QStringLiteral("/icons");
        pictureFolders << folder + QStringLiteral("/pixmaps");
    }
    const QStringList searchPaths = withMissing(QIcon::themeSearchPaths(), themeFolders);
    if (searchPaths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(searchPaths);
    const QStringList fallbackPaths = withMissing(QIcon::fallbackSearchPaths(), pictureFolders);
    if (fallbackPaths != QIcon::fallbackSearchPaths())
        QIcon::setFallbackSearchPaths(fallbackPaths);

    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    for (const QString &theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze")}) {
        for (const QString &folder : searchPaths) {
            if (QFileInfo::exists(folder + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

// Older entries name the picture file of a theme icon ("app.png").
QString withoutImageEnding(const QString &name)
{
    for (const char *ending : {".png", ".svg", ".svgz", ".xpm"}) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return name.left(name.size() - int(qstrlen(ending)));
    }
    return name;
}
} // namespace

EntryIconProvider::EntryIconProvider()
{
    prepareIconTheme();
}

QIcon EntryIconProvider::namedIcon(const QString &key)
{
    const auto known = m_named.constFind(key);
    if (known != m_named.constEnd())
        return *known;
    QIcon icon;
    if (QDir::isAbsolutePath(key)) {
        // Only a picture Qt can read; the file itself is read when drawn.
        if (QImageReader(key).canRead())
            icon = QIcon(key);
    } else if (!key.contains(QLatin1Char('/'))) {
        icon = QIcon::fromTheme(withoutImageEnding(key));
    }
    if (icon.isNull())
        icon = QIcon();
    m_named.insert(key, icon);
    return icon;
}

QIcon EntryIconProvider::icon(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    bool program = false;
    if (ProgramFile::isDesktopEntry(path)) {
        const DesktopEntry entry = DesktopEntry::read(path);
        program = entry.isValid();
        if (program && !entry.icon().isEmpty()) {
            const QIcon own = namedIcon(entry.icon());
            if (!own.isNull())
                return own;
        }
    } else {
        program = ProgramFile::isExecutable(path);
    }
    // A program whose picture is missing still looks like a program.
    if (program) {
        const QIcon executable = namedIcon(ExecutableIconName);
        if (!executable.isNull())
            return executable;
    }
    return m_files.icon(QFileInfo(path));
}
