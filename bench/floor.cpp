#include "floor.h"

#include "inistore.h"
#include "entryiconprovider.h"
#include "volumeprober.h"

#include <QFile>
#include <QIcon>
#include <QVector>
#include <QtConcurrent>

#include <functional>
#include <QStandardItem>
#include <QStringList>

namespace Floor {

namespace {
// What the lookup of one program yields: where it stands and, when it is
// there, its icon.
struct Looked
{
    ProgramReach reach = ProgramReach::Unknown;
    QIcon icon;
};
} // namespace

Models loadTabs(const QString &mainIni)
{
    IniStore::ensureMainIni(mainIni);
    EntryIconProvider icons;
    const QList<IniStore::Tab> tabs = IniStore::tabs(mainIni);
    QVector<QVector<IniStore::Entry>> entries(tabs.size());
    QStringList paths;
    for (int t = 0; t < tabs.size(); ++t) {
        const QString &file = tabs.at(t).file;
        if (file.isEmpty() || !QFile::exists(file))
            continue;
        const QStringList values = IniStore::entryValues(file);
        for (const QString &value : values) {
            entries[t] << IniStore::splitEntry(value);
            paths << entries[t].last().path;
        }
    }
    // The lookups and icons on as many threads as the machine has cores:
    // the window may use its own thread and one lookup thread per volume.
    const std::function<Looked(const QString &)> lookUp = [&icons](const QString &path) {
        Looked result;
        // The pruning's test; a gone program would get no item.
        result.reach = VolumeProber::lookUp(path);
        if (result.reach == ProgramReach::Present)
            result.icon = icons.icon(path);
        return result;
    };
    const QVector<Looked> looked = QtConcurrent::blockingMapped<QVector<Looked>>(paths, lookUp);
    Models models;
    int next = 0;
    for (const QVector<IniStore::Entry> &tab : entries) {
        models.push_back(std::make_unique<QStandardItemModel>());
        QList<QStandardItem *> items;
        items.reserve(tab.size());
        for (const IniStore::Entry &entry : tab) {
            const Looked &program = looked.at(next++);
            if (program.reach == ProgramReach::Gone)
                continue;
            auto *item = new QStandardItem;
            item->setData(entry.name, Qt::DisplayRole);
            if (program.reach == ProgramReach::Present)
                item->setData(program.icon, Qt::DecorationRole);
            item->setData(entry.name, Qt::ToolTipRole);
            items << item;
        }
        if (!items.isEmpty())
            models.back()->appendColumn(items);
    }
    return models;
}

void pruneTabs(const QString &mainIni)
{
    const QStringList files = IniStore::tabFiles(mainIni);
    for (const QString &file : files) {
        if (QFile::exists(file))
            IniStore::pruneMissingPrograms(file, [](const QString &path) {
                return VolumeProber::lookUp(path) == ProgramReach::Gone;
            });
    }
}

} // namespace Floor
