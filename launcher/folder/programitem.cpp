#include "programitem.h"

#include "inistore.h"

#include <QIcon>
#include <QStandardItem>

namespace ProgramItem {

void setUp(QStandardItem *item, const IniStore::Entry &entry, const StoredPath::Resolved &program,
           const ProgramAnswer &answer, const QIcon &standardIcon)
{
    item->setData(entry.name, Qt::DisplayRole);
    item->setData(program.path, PathRole);
    item->setData(QVariant::fromValue(entry), EntryRole);
    item->setData(program.foundOn, FoundOnRole);
    showAnswer(item, answer, standardIcon);
}

void showAnswer(QStandardItem *item, const ProgramAnswer &answer, const QIcon &standardIcon)
{
    const QIcon own = answer.detail.value<QIcon>();
    item->setData(own.isNull() ? standardIcon : own, Qt::DecorationRole);
    const QString name = item->data(Qt::DisplayRole).toString();
    const QString foundOn = item->data(FoundOnRole).toString();
    QString tip = name;
    if (answer.reach == ProgramReach::Unreachable)
        tip += QStringLiteral(" (nicht erreichbar)");
    else if (!foundOn.isEmpty())
        tip += QStringLiteral(" (gefunden auf %1)").arg(foundOn);
    item->setData(tip, Qt::ToolTipRole);
    item->setData(int(answer.reach), ReachRole);
}

ProgramReach reach(const QStandardItem *item)
{
    return ProgramReach(item->data(ReachRole).toInt());
}

IniStore::Entry entry(const QStandardItem *item)
{
    return item->data(EntryRole).value<IniStore::Entry>();
}

} // namespace ProgramItem
