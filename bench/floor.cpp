#include "floor.h"

#include "inistore.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QSettings>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringList>

namespace Floor {

namespace {
const QString TabGroup = QStringLiteral("Tab");

// Tab files in tab order; an empty string where a tab has no Path.
QStringList tabFiles(const QString &mainIni)
{
    QSettings settings(mainIni, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TabControl"));
    const QStringList keys = settings.childKeys();
    QStringList names;
    for (const QString &key : keys)
        names << settings.value(key).toString();
    settings.endGroup();
    QStringList files;
    for (const QString &name : qAsConst(names))
        files << settings.value(QStringLiteral("Path/") + name).toString();
    return files;
}
} // namespace

QList<QStandardItemModel *> loadTabs(const QString &mainIni)
{
    if (!QFile::exists(mainIni))
        IniStore::writeDefaultTabs(mainIni);
    QFileIconProvider icons;
    QList<QStandardItemModel *> models;
    const QStringList files = tabFiles(mainIni);
    for (const QString &file : files) {
        auto *model = new QStandardItemModel;
        models << model;
        if (file.isEmpty() || !QFile::exists(file))
            continue;
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(TabGroup);
        const QStringList keys = settings.childKeys();
        QList<QStandardItem *> items;
        items.reserve(keys.size());
        for (const QString &key : keys) {
            const IniStore::Entry entry = IniStore::splitEntry(settings.value(key).toString());
            // The pruning's test; a gone program would get no item.
            if (!QFile::exists(entry.path))
                continue;
            auto *item = new QStandardItem;
            item->setData(entry.name, Qt::DisplayRole);
            item->setData(icons.icon(QFileInfo(entry.path)), Qt::DecorationRole);
            item->setData(entry.name, Qt::ToolTipRole);
            items << item;
        }
        if (!items.isEmpty())
            model->appendColumn(items);
    }
    return models;
}

void pruneTabs(const QString &mainIni)
{
    QSettings main(mainIni, QSettings::IniFormat);
    main.beginGroup(QStringLiteral("Path"));
    const QStringList tabs = main.childKeys();
    for (const QString &tab : tabs) {
        const QString file = main.value(tab).toString();
        if (!QFile::exists(file))
            continue;
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(TabGroup);
        const QStringList keys = settings.childKeys();
        QStringList kept;
        for (const QString &key : keys) {
            const QString value = settings.value(key).toString();
            if (QFile::exists(IniStore::splitEntry(value).path))
                kept << value;
        }
        if (kept.size() == keys.size())
            continue;
        for (const QString &key : keys)
            settings.remove(key);
        for (int i = 0; i < kept.size(); ++i)
            settings.setValue(IniStore::entryKey(i + 1), kept.at(i));
    }
}

} // namespace Floor
