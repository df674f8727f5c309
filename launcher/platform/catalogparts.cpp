#include "catalogparts.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace CatalogParts {

namespace {
struct Walk
{
    QString ending;
    IsReadableFile isReadable;
    FoundNow foundNow;
    // The real folders entered so far: a link back up is not entered again.
    QSet<QString> entered;
    QList<FoundFile> found;

    void enter(const QString &folder, const QString &relative, int depth)
    {
        const QString real = QFileInfo(folder).canonicalFilePath();
        // No real path: a link that loops or leads nowhere.
        if (real.isEmpty() || entered.contains(real))
            return;
        entered.insert(real);

        QStringList files;
        QStringList folders;
        QDirIterator names(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (names.hasNext()) {
            names.next();
            const QString name = names.fileName();
            // Named like a program file, it is one or nothing: a folder
            // named "x.desktop" is no more entered than read.
            if (name.endsWith(ending, Qt::CaseInsensitive)) {
                if (isReadable(names.fileInfo())) {
                    files << name;
                    if (foundNow)
                        foundNow(FoundFile{relative + name, folder + QLatin1Char('/') + name});
                }
            } else if (depth < ProgramCatalog::MaxDepth && names.fileInfo().isDir()) {
                folders << name;
            }
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        for (const QString &name : qAsConst(files))
            found << FoundFile{relative + name, folder + QLatin1Char('/') + name};
        for (const QString &name : qAsConst(folders))
            enter(folder + QLatin1Char('/') + name, relative + name + QLatin1Char('/'), depth + 1);
    }
};

QCollator germanCollator()
{
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}
} // namespace

QList<FoundFile> findFiles(const QString &root, const QString &ending, const IsReadableFile &isReadable,
                           const FoundNow &found)
{
    Walk walk{ending, isReadable, found, {}, {}};
    walk.enter(QDir::cleanPath(QDir::fromNativeSeparators(root)), QString(), 0);
    return walk.found;
}

QList<ProgramCatalog::Group> grouped(const QHash<QString, QList<ProgramCatalog::Program>> &programs,
                                     const QString &pinned, Pinned where)
{
    const QCollator collator = germanCollator();
    QStringList names = programs.keys();
    names.removeOne(pinned);
    std::sort(names.begin(), names.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    if (programs.contains(pinned))
        names.insert(where == Pinned::First ? 0 : names.size(), pinned);

    QList<ProgramCatalog::Group> groups;
    std::vector<QList<ProgramCatalog::Program> *> lists;
    int total = 0;
    for (const QString &name : qAsConst(names)) {
        groups << ProgramCatalog::Group{name, programs.value(name)};
        total += groups.last().programs.size();
    }
    for (ProgramCatalog::Group &group : groups)
        lists.push_back(&group.programs);
    // Comparing names by the German rules is most of the sorting: a long
    // listing shares its groups among the cores, each thread with a
    // collator of its own.
    std::atomic<size_t> next{0};
    const auto sortSome = [&lists, &next] {
        const QCollator own = germanCollator();
        for (size_t i = next++; i < lists.size(); i = next++) {
            std::stable_sort(lists[i]->begin(), lists[i]->end(),
                             [&own](const ProgramCatalog::Program &a, const ProgramCatalog::Program &b) {
                                 return own.compare(a.name, b.name) < 0;
                             });
        }
    };
    constexpr int ManyPrograms = 256;
    const int helpers = total < ManyPrograms ? 0 : qBound(0, QThread::idealThreadCount() - 1, int(lists.size()) - 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t)
        threads.emplace_back(sortSome);
    sortSome();
    for (std::thread &thread : threads)
        thread.join();
    return groups;
}

} // namespace CatalogParts
