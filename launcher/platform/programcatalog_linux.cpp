#include "programcatalog.h"

#include "catalogparts.h"
#include "desktopentry.h"
#include "desktopentrylauncher.h"
#include "programintake.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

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

// Calls `work` for 0 .. count - 1, on as many threads as the machine has
// cores (this one among them), each taking the next number not yet taken.
void inParallel(int count, const std::function<void(int)> &work)
{
    // Starting a thread costs more than a few entries take.
    constexpr int PerThread = 32;
    const int threads = qBound(1, qMin(QThread::idealThreadCount(), count / PerThread), 16);
    std::atomic<int> next{0};
    const auto takeTurns = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(takeTurns);
    takeTurns();
    for (std::thread &helper : helpers)
        helper.join();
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
    // checks, then whether GIO finds its program. The entries are many and
    // each one apart, so the machine's cores share them.
    const QString locale = DesktopEntry::preferredLocale();
    DesktopEntryLauncher::Judge judge;
    std::vector<Taken> taken(size_t(shown.size()));
    inParallel(shown.size(), [&](int i) {
        const QString &path = shown.at(i).path;
        const DesktopEntry entry = DesktopEntry::readListed(path, locale);
        if (!entry.refusal().isEmpty() || !judge.refusal(path, entry).isEmpty())
            return;
        taken[size_t(i)] = Taken{true, groupOf(entry.categories()),
                                 Program{ProgramIntake::entryName(entry.name(), path), path, ProgramReach::Present,
                                         entry.icon(), 0}};
    });
    QHash<QString, QList<Program>> programs;
    for (const Taken &one : taken) {
        if (one.listed)
            programs[one.group] << one.program;
    }

    return CatalogParts::grouped(programs, Rest, CatalogParts::Pinned::Last);
}

} // namespace ProgramCatalog
