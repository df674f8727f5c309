#include "programcatalog.h"

#include "catalogparts.h"
#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "programintake.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace ProgramCatalog {

namespace {
const QString Rest = QStringLiteral("Sonstige");

// The main categories of the desktop menus and the German name of each
// one's group.
const QHash<QString, QString> &groupNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("AudioVideo"), QStringLiteral("Multimedia")},
        {QStringLiteral("Audio"), QStringLiteral("Multimedia")},
        {QStringLiteral("Video"), QStringLiteral("Multimedia")},
        {QStringLiteral("Development"), QStringLiteral("Entwicklung")},
        {QStringLiteral("Education"), QStringLiteral("Bildung")},
        {QStringLiteral("Game"), QStringLiteral("Spiele")},
        {QStringLiteral("Graphics"), QStringLiteral("Grafik")},
        {QStringLiteral("Network"), QStringLiteral("Internet")},
        {QStringLiteral("Office"), QStringLiteral("Büro")},
        {QStringLiteral("Science"), QStringLiteral("Wissenschaft")},
        {QStringLiteral("Settings"), QStringLiteral("Einstellungen")},
        {QStringLiteral("System"), QStringLiteral("System")},
        {QStringLiteral("Utility"), QStringLiteral("Zubehör")},
    };
    return names;
}

// The group of the first main category the entry names; additional
// categories (Player, TextEditor, GTK, ...) say nothing about it.
QString groupOf(const QStringList &categories)
{
    for (const QString &category : categories) {
        const QString name = groupNames().value(category);
        if (!name.isEmpty())
            return name;
    }
    return Rest;
}

// An environment variable that names a folder counts only when absolute,
// as the base directory rules say; otherwise its default is meant.
QString absoluteFolder(const QString &value)
{
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

bool isRegularFile(const QString &path)
{
    // isFile() follows links and is false for pipes and devices, so
    // nothing that could wait or never end is ever opened.
    return QFileInfo(path).isFile();
}
} // namespace

QStringList systemFolders()
{
    QString dataHome = absoluteFolder(qEnvironmentVariable("XDG_DATA_HOME"));
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs;
    const QStringList listed = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'));
    for (const QString &dir : listed) {
        const QString folder = absoluteFolder(dir);
        if (!folder.isEmpty())
            dataDirs << folder;
    }
    if (dataDirs.isEmpty())
        dataDirs = QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};

    QStringList folders;
    for (const QString &dir : QStringList{dataHome} + dataDirs) {
        const QString folder = dir + QStringLiteral("/applications");
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QList<Group> list(const QStringList &folders)
{
    // The desktop file ids first: what an earlier folder holds under an id
    // hides the same id after it, whatever it holds.
    QSet<QString> seenIds;
    QList<CatalogParts::FoundFile> shown;
    for (const QString &folder : folders) {
        const QList<CatalogParts::FoundFile> files =
            CatalogParts::findFiles(folder, QStringLiteral(".desktop"), isRegularFile);
        for (const CatalogParts::FoundFile &file : files) {
            QString id = file.relativePath;
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!seenIds.contains(id)) {
                seenIds.insert(id);
                shown << file;
            }
        }
    }

    // Then each entry read and judged, as a drop judges it: the file's own
    // checks, then whether GIO finds its program.
    const QString locale = DesktopEntry::preferredLocale();
    DesktopEntryLauncher::Judge judge;
    QHash<QString, QList<Program>> programs;
    for (const CatalogParts::FoundFile &file : qAsConst(shown)) {
        const DesktopEntry entry = DesktopEntry::read(file.path, locale);
        if (!entry.refusal().isEmpty() || !judge.refusal(file.path, entry).isEmpty())
            continue;
        programs[groupOf(entry.categories())]
            << Program{ProgramIntake::entryName(entry.name(), file.path), file.path, ProgramReach::Present,
                       entry.icon(), 0};
    }

    return CatalogParts::grouped(programs, Rest, CatalogParts::Pinned::Last);
}

} // namespace ProgramCatalog
