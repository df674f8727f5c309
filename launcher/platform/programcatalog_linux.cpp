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

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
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

// Reads and judges entries on all cores (this thread among them) while the
// folders are still being walked: each file is handed on as it is listed,
// and what it made is looked up by its path once all are done.
class Readers
{
public:
    using Read = std::function<Taken(const QString &path)>;

    explicit Readers(Read read)
        : m_read(std::move(read))
    {
        const int helpers = qBound(0, QThread::idealThreadCount() - 1, 15);
        for (int t = 0; t < helpers; ++t)
            m_helpers.emplace_back([this] { takeTurns(Waiting::ForMore); });
    }
    ~Readers() { readAll(); }

    void add(const QString &path)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(Item{path, {}});
        }
        m_more.notify_one();
    }

    // Once every file is added: helps with the rest, waits for the helpers
    // and tells what each path made.
    QHash<QString, const Taken *> finish()
    {
        readAll();
        QHash<QString, const Taken *> made;
        made.reserve(int(m_items.size()));
        for (const Item &item : m_items)
            made.insert(item.path, &item.taken);
        return made;
    }

private:
    // A deque: adding an item leaves those being read where they are.
    struct Item
    {
        QString path;
        Taken taken;
    };
    enum class Waiting { ForMore, No };

    void readAll()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_walked = true;
        }
        m_more.notify_all();
        takeTurns(Waiting::No);
        for (std::thread &helper : m_helpers)
            helper.join();
        m_helpers.clear();
    }

    void takeTurns(Waiting waiting)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_next < m_items.size()) {
                Item &item = m_items[m_next++];
                lock.unlock();
                item.taken = m_read(item.path);
                lock.lock();
            } else if (m_walked || waiting == Waiting::No) {
                return;
            } else {
                m_more.wait(lock);
            }
        }
    }

    Read m_read;
    std::mutex m_mutex;
    std::condition_variable m_more;
    std::deque<Item> m_items;
    size_t m_next = 0;
    bool m_walked = false;
    std::vector<std::thread> m_helpers;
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

QList<Group> list(const QStringList &folders)
{
    // Each entry read and judged, as a drop judges it: the file's own
    // checks, then whether GIO finds its program. The entries are many and
    // each one apart, so the machine's cores share them, starting while the
    // walk still goes on.
    const QString locale = DesktopEntry::preferredLocale();
    DesktopEntryLauncher::Judge judge;
    Readers readers([&locale, &judge](const QString &path) {
        const DesktopEntry entry = DesktopEntry::readListed(path, locale);
        if (!entry.refusal().isEmpty() || !judge.refusal(path, entry).isEmpty())
            return Taken{};
        return Taken{true, groupOf(entry.categories()),
                     Program{ProgramIntake::entryName(entry.name(), path), path, ProgramReach::Present, entry.icon(),
                             0}};
    });

    // The desktop file ids: what an earlier folder holds under an id hides
    // the same id after it, whatever it holds.
    QSet<QString> seenIds;
    QList<CatalogParts::FoundFile> shown;
    for (const QString &folder : folders) {
        const QList<CatalogParts::FoundFile> files = CatalogParts::findFiles(
            folder, QStringLiteral(".desktop"), isRegularFile,
            [&readers](const CatalogParts::FoundFile &file) { readers.add(file.path); });
        for (const CatalogParts::FoundFile &file : files) {
            QString id = file.relativePath;
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!seenIds.contains(id)) {
                seenIds.insert(id);
                shown << file;
            }
        }
    }

    const QHash<QString, const Taken *> made = readers.finish();
    QHash<QString, QList<Program>> programs;
    for (const CatalogParts::FoundFile &file : qAsConst(shown)) {
        const Taken *one = made.value(file.path);
        if (one && one->listed)
            programs[one->group] << one->program;
    }

    return CatalogParts::grouped(programs, Rest, CatalogParts::Pinned::Last);
}

} // namespace ProgramCatalog
