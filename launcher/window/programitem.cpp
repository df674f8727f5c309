#include "programitem.h"

#include <QIcon>
#include <QStandardItem>

namespace ProgramItem {

void setUp(QStandardItem *item, const QString &name, const QString &path,
           const ProgramAnswer &answer, const QIcon &standardIcon)
{
    item->setData(name, Qt::DisplayRole);
    item->setData(path, PathRole);
    showAnswer(item, answer, standardIcon);
}

void showAnswer(QStandardItem *item, const ProgramAnswer &answer, const QIcon &standardIcon)
{
    const QIcon own = answer.detail.value<QIcon>();
    item->setData(own.isNull() ? standardIcon : own, Qt::DecorationRole);
    const QString name = item->data(Qt::DisplayRole).toString();
    item->setData(answer.reach == ProgramReach::Unreachable ? name + QStringLiteral(" (nicht erreichbar)") : name,
                  Qt::ToolTipRole);
    item->setData(int(answer.reach), ReachRole);
}

ProgramReach reach(const QStandardItem *item)
{
    return ProgramReach(item->data(ReachRole).toInt());
}

} // namespace ProgramItem
