/*
 * Walks a folder tree for files with a given ending, and sorts programs into groups by German name
 * order. findFiles() starts a Walk whose enter() calls itself for each subfolder, adding to one
 * list and drawing on the caller's Budget, so several walks can share one limit. grouped() orders
 * the group names first, then the programs inside each group in parallel.
 */
#include "catalogparts.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QtConcurrent>

#include <algorithm>

namespace CatalogParts {

namespace {
struct Walk
{
    QString ending;
    IsReadableFile isReadable;
    FoundNow foundNow;
    Budget &budget;
    // The real folders entered so far: a link back up is not entered again.
    QSet<QString> entered;
    QList<FoundFile> found;

    // `relative` is empty or ends in "/", so names are appended to it directly. The root has depth
    // 0; a folder at MaxDepth is still listed, but its subfolders are not entered.
    void enter(const QString &folder, const QString &relative, int depth)
    {
        if (budget.cut)
            return;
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
            // The name that overdraws the budget is not looked at: with `names` at 1, the first
            // name passes and the second sets `cut`.
            if (--budget.names < 0) {
                budget.cut = true;
                break;
            }
            const QString name = names.fileName();
            // Named like a program file, it is one or nothing: a folder
            // named "x.desktop" is no more entered than read.
            if (name.endsWith(ending, Qt::CaseInsensitive)) {
                if (isReadable(names.fileInfo())) {
                    // Checked only when a further readable file turns up, so a tree holding
                    // exactly the allowed number is not reported as cut.
                    if (budget.files <= 0) {
                        budget.cut = true;
                        break;
                    }
                    --budget.files;
                    files << name;
                    if (foundNow)
                        foundNow(FoundFile{relative + name, folder + QLatin1Char('/') + name});
                }
            } else if (depth < ProgramCatalog::MaxDepth && names.fileInfo().isDir()) {
                folders << name;
            }
        }
        // QDirIterator gives names in no set order. This also runs after a cut, so files already
        // gathered are kept.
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
    // Digits compare as numbers: "Tool 2" comes before "Tool 10".
    collator.setNumericMode(true);
    return collator;
}
} // namespace

QList<FoundFile> findFiles(const QString &root, const QString &ending, const IsReadableFile &isReadable,
                           Budget &budget, const FoundNow &found)
{
    Walk walk{ending, isReadable, found, budget, {}, {}};
    walk.enter(QDir::cleanPath(QDir::fromNativeSeparators(root)), QString(), 0);
    return walk.found;
}

QList<ProgramCatalog::Group> grouped(const QHash<QString, QList<ProgramCatalog::Program>> &programs,
                                     const QString &pinned, Pinned where)
{
    const QCollator collator = germanCollator();
    QStringList names = programs.keys();
    // Taken out so that sorting cannot move it; put back below only when `programs` has that key.
    names.removeOne(pinned);
    std::sort(names.begin(), names.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    if (programs.contains(pinned))
        names.insert(where == Pinned::First ? 0 : names.size(), pinned);

    QList<ProgramCatalog::Group> groups;
    for (const QString &name : qAsConst(names))
        groups << ProgramCatalog::Group{name, programs.value(name)};
    // Comparing names by the German rules is most of the sorting: the groups
    // are sorted on Qt's thread pool, each with a collator of its own.
    QtConcurrent::blockingMap(groups, [](ProgramCatalog::Group &group) {
        const QCollator own = germanCollator();
        // Stable, so programs whose names compare equal, such as "Editor" and "editor", keep the
        // order they came in.
        std::stable_sort(group.programs.begin(), group.programs.end(),
                         [&own](const ProgramCatalog::Program &a, const ProgramCatalog::Program &b) {
                             return own.compare(a.name, b.name) < 0;
                         });
    });
    return groups;
}

} // namespace CatalogParts
