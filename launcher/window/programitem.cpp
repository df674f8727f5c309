/*
 * Fills a list item from a stored entry value, then sets its icon, tooltip and reach from an
 * answer about the program. setUp() has to store the name before it calls showAnswer(), which
 * reads it back from the item.
 */
#include "programitem.h"

#include "inistore.h"

#include <QIcon>
#include <QStandardItem>

namespace ProgramItem {

void setUp(QStandardItem *item, const QString &value, const ProgramAnswer &answer, const QIcon &standardIcon)
{
    const IniStore::Entry entry = IniStore::splitEntry(value);
    item->setData(entry.name, Qt::DisplayRole);
    item->setData(entry.path, PathRole);
    item->setData(value, ValueRole);
    showAnswer(item, answer, standardIcon);
}

void showAnswer(QStandardItem *item, const ProgramAnswer &answer, const QIcon &standardIcon)
{
    const QIcon own = answer.detail.value<QIcon>();
    item->setData(own.isNull() ? standardIcon : own, Qt::DecorationRole);
    // Built from the display name, not the old tooltip, so repeated answers do not pile up the
    // suffix.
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
