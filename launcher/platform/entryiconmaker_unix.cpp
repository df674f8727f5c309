#include "entryiconmaker.h"

#include "desktopentry.h"
#include "programfile.h"

#include <QDir>
#include <QFileInfo>
#include <QFileIconProvider>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace {
const QString ExecutableIconName = QStringLiteral("application-x-executable");

// Qt's icon theme is one for the process and not safe to use from two
// threads at once; every use here takes this lock. Should reading a picture
// hang, it holds up the icons of other volumes, which then come late, never
// the window.
QMutex &themeLock()
{
    static QMutex lock;
    return lock;
}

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

struct EntryIconMaker::State
{
    QFileIconProvider files;
    // Icons by what names them (an Icon key, a file kind), null where none
    // is found; each drawn once and shared by every entry naming it.
    QHash<QString, QIcon> named;
    // Set under the theme lock, which every picture is made under.
    bool stopped = false;
};

EntryIconMaker::EntryIconMaker(const QList<int> &pixelSizes)
    : m_pixelSizes(pixelSizes)
    , m_state(std::make_unique<State>())
{
    // The threads of an earlier maker may still be making icons.
    QMutexLocker lock(&themeLock());
    prepareIconTheme();
}

EntryIconMaker::~EntryIconMaker() = default;

namespace {
// The icon an Icon key names, null when there is none.
QIcon iconNamed(const QString &key)
{
    if (QDir::isAbsolutePath(key)) {
        // Only a picture Qt can read.
        if (QImageReader(key).canRead())
            return QIcon(key);
    } else if (!key.contains(QLatin1Char('/'))) {
        const QIcon icon = QIcon::fromTheme(withoutImageEnding(key));
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}
} // namespace

QIcon EntryIconMaker::icon(const QString &path)
{
    // Read before the lock: a slow volume holds up only its own entry here.
    bool program = false;
    QString ownKey;
    if (ProgramFile::isDesktopEntry(path)) {
        const DesktopEntry entry = DesktopEntry::read(path);
        program = entry.isValid();
        if (program)
            ownKey = entry.icon();
    } else {
        program = ProgramFile::isExecutable(path);
    }

    QMutexLocker lock(&themeLock());
    if (m_state->stopped)
        return QIcon();
    const auto named = [this](const QString &key, const auto &find) {
        const auto known = m_state->named.constFind(key);
        if (known != m_state->named.constEnd())
            return *known;
        const QIcon icon = drawnAt(find(), m_pixelSizes);
        m_state->named.insert(key, icon);
        return icon;
    };
    if (!ownKey.isEmpty()) {
        const QIcon own = named(ownKey, [&ownKey] { return iconNamed(ownKey); });
        if (!own.isNull())
            return own;
    }
    // A program whose picture is missing still looks like a program.
    if (program) {
        const QIcon executable = named(ExecutableIconName, [] { return iconNamed(ExecutableIconName); });
        if (!executable.isNull())
            return executable;
    }
    // Files of one kind share the theme's icon of that kind.
    const QIcon kind = m_state->files.icon(QFileInfo(path));
    if (kind.name().isEmpty())
        return drawnAt(kind, m_pixelSizes);
    return named(QStringLiteral("kind:") + kind.name(), [&kind] { return kind; });
}

QIcon EntryIconMaker::standardIcon()
{
    QMutexLocker lock(&themeLock());
    return drawnAt(m_state->files.icon(QFileIconProvider::File), m_pixelSizes);
}

void EntryIconMaker::stop()
{
    QMutexLocker lock(&themeLock());
    m_state->stopped = true;
}

void EntryIconMaker::keepOnly(const QSet<qint64> &iconKeys)
{
    QMutexLocker lock(&themeLock());
    for (auto it = m_state->named.begin(); it != m_state->named.end();) {
        if (iconKeys.contains(it->cacheKey()))
            ++it;
        else
            it = m_state->named.erase(it);
    }
}
