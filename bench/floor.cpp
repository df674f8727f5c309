#include "floor.h"

#include "inistore.h"
#include "entryiconprovider.h"
#include "volumeprober.h"

#include <QFile>
#include <QStandardItem>
#include <QStringList>

namespace Floor {

Models loadTabs(const QString &mainIni)
{
    IniStore::ensureMainIni(mainIni);
    EntryIconProvider icons;
    Models models;
    const QList<IniStore::Tab> tabs = IniStore::tabs(mainIni);
    for (const IniStore::Tab &tab : tabs) {
        models.push_back(std::make_unique<QStandardItemModel>());
        if (tab.file.isEmpty() || !QFile::exists(tab.file))
            continue;
        const QStringList values = IniStore::entryValues(tab.file);
        QList<QStandardItem *> items;
        items.reserve(values.size());
        for (const QString &value : values) {
            const IniStore::Entry entry = IniStore::splitEntry(value);
            // The pruning's test; a gone program would get no item.
            const ProgramReach reach = VolumeProber::lookUp(entry.path);
            if (reach == ProgramReach::Gone)
                continue;
            auto *item = new QStandardItem;
            item->setData(entry.name, Qt::DisplayRole);
            if (reach == ProgramReach::Present)
                item->setData(icons.icon(entry.path), Qt::DecorationRole);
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
