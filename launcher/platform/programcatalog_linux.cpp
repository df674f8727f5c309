#include "programcatalog.h"

#include "catalogparts.h"
#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "programintake.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureSynchronizer>
#include <QHash>
#include <QSet>
#include <QtConcurrent>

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

bool isRegularFile(const QFileInfo &file)
{
    // isFile() follows links and is false for pipes and devices, so
    // nothing that could wait or never end is ever opened. The listing has
    // told it already of a file that is no link.
    return file.isFile();
}
// What listing makes of one entry.
struct Taken
{
    bool listed = false;
    QString group;
    Program program;
};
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

Listing read(const QStringList &folders, Progress *progress, int maxFiles)
{
    // Each entry read and judged, as a drop judges it: the file's own
    // checks, then whether GIO finds its program. The entries are many and
    // each one apart, so the machine's cores share them, starting while the
    // walk still goes on; the walk's budget bounds how many there are.
    const QString locale = DesktopEntry::preferredLocale();
    DesktopEntryLauncher::Judge judge;
    const auto take = [&locale, &judge, progress](const QString &path) {
        const DesktopEntry entry = DesktopEntry::readListed(path, locale);
        if (progress)
            ++progress->read;
        if (!entry.refusal().isEmpty() || !judge.refusal(path, entry).isEmpty())
            return Taken{};
        return Taken{true, groupOf(entry.categories()),
                     Program{ProgramIntake::entryName(entry.name(), path), path, ProgramReach::Present, entry.icon(),
                             0}};
    };
    // Each file goes to Qt's thread pool as soon as the walk lists it; all
    // are waited for before what they use goes.
    QFutureSynchronizer<Taken> reading;
    QHash<QString, QFuture<Taken>> made;

    // The desktop file ids: what an earlier folder holds under an id hides
    // the same id after it, whatever it holds.
    QSet<QString> seenIds;
    QList<CatalogParts::FoundFile> shown;
    CatalogParts::Budget budget;
    budget.files = maxFiles;
    for (const QString &folder : folders) {
        const QList<CatalogParts::FoundFile> files = CatalogParts::findFiles(
            folder, QStringLiteral(".desktop"), isRegularFile, budget, [&](const CatalogParts::FoundFile &file) {
                const QFuture<Taken> one = QtConcurrent::run(take, file.path);
                reading.addFuture(one);
                made.insert(file.path, one);
            });
        for (const CatalogParts::FoundFile &file : files) {
            QString id = file.relativePath;
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!seenIds.contains(id)) {
                seenIds.insert(id);
                shown << file;
            }
        }
    }

    QHash<QString, QList<Program>> programs;
    for (const CatalogParts::FoundFile &file : qAsConst(shown)) {
        // Waiting for a file not begun yet reads it in this thread.
        const auto one = made.constFind(file.path);
        if (one == made.cend())
            continue;
        const Taken taken = one->result();
        if (taken.listed)
            programs[taken.group] << taken.program;
    }
    reading.waitForFinished();

    return Listing{CatalogParts::grouped(programs, Rest, CatalogParts::Pinned::Last), budget.cut};
}

} // namespace ProgramCatalog
