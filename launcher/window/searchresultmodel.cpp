/*
 * Lays the entries of the open tabs out as one flat, searchable table. Loading copies the names
 * into a search index and notes for each entry its tab and row; a query then yields positions in
 * that list, and names, icons and flags are fetched live from the tab's own model through them.
 * While loaded, signals from the tab list and the tiles start a timer that loads again, keeping
 * the query. Whatever changes the results does so between beginResetModel and endResetModel, so a
 * view drops its old indexes.
 */
#include "searchresultmodel.h"

#include "tabmodel.h"
#include "usehistory.h"

#include <QHash>
#include <QPalette>
#include <QStandardItemModel>

#include <algorithm>

SearchResultModel::SearchResultModel(TabModel *tabs, QObject *parent)
    : QAbstractTableModel(parent)
    , m_tabs(tabs)
{
    m_reloadTimer.setSingleShot(true);
    // Zero still means a trip through the event loop: the names are read after the signalling
    // model has finished its change, not from within its signal.
    m_reloadTimer.setInterval(0);
    connect(&m_reloadTimer, &QTimer::timeout, this, &SearchResultModel::reload);
}

// Also serves as the reload: m_query is left alone, so the same search runs again over the fresh
// names. After unload the query is empty, and the entries used last are found.
void SearchResultModel::load()
{
    beginResetModel();
    m_loaded = true;
    readTabs();
    m_found = found(m_query);
    endResetModel();
}

void SearchResultModel::unload()
{
    beginResetModel();
    m_loaded = false;
    // A reload still waiting has nothing left to refresh.
    m_reloadTimer.stop();
    stopFollowing();
    m_tabPages.clear();
    m_entries.clear();
    m_index.clear();
    m_found.clear();
    m_recent.clear();
    m_query.clear();
    endResetModel();
    // A closed search keeps no memory.
    m_tabPages.squeeze();
    m_entries.squeeze();
    m_found.squeeze();
}

void SearchResultModel::stopFollowing()
{
    // The pointers are QPointers, so a model already destroyed reads as null here; its connections
    // went with it.
    for (const Tab &tab : qAsConst(m_tabPages)) {
        if (tab.model)
            disconnect(tab.model, nullptr, this, nullptr);
    }
    disconnect(m_tabs, nullptr, this, nullptr);
}

// Must run inside a model reset, since m_found still holds positions in the old list until the
// caller searches again. Old connections are cut first, or each reload would add a second set and
// one change would be heard several times.
void SearchResultModel::readTabs()
{
    stopFollowing();
    m_tabPages.clear();
    m_entries.clear();
    m_index.clear();
    int entries = 0;
    for (int i = 0; i < m_tabs->count(); ++i)
        entries += m_tabs->tiles(i)->rowCount();
    m_entries.reserve(entries);
    m_index.reserve(entries);
    m_tabPages.reserve(m_tabs->count());

    // Tabs that come, go, move or are renamed.
    connect(m_tabs, &QAbstractItemModel::rowsInserted, this, &SearchResultModel::tabsChanged);
    connect(m_tabs, &QAbstractItemModel::rowsRemoved, this, &SearchResultModel::tabsChanged);
    connect(m_tabs, &QAbstractItemModel::rowsMoved, this, &SearchResultModel::tabsChanged);
    connect(m_tabs, &QAbstractItemModel::modelReset, this, &SearchResultModel::tabsChanged);
    connect(m_tabs, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QVector<int> &roles) {
                // By Qt's convention an empty list of roles means that anything may have changed,
                // the name included.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    tabsChanged();
            });
    for (int i = 0; i < m_tabs->count(); ++i) {
        QAbstractItemModel *model = m_tabs->tiles(i);
        // Appended even without a model, so that a tab's place here stays its number in the tab
        // list, which Entry::tab relies on.
        m_tabPages.append(Tab{m_tabs->name(i), model});
        if (!model)
            continue;
        follow(model);
        for (int row = 0; row < model->rowCount(); ++row) {
            // Index and m_entries grow in step: the n-th name added belongs to m_entries.at(n).
            // With three entries in tab 0 and two in tab 1, position 4 is tab 1, row 1.
            m_index.add(model->index(row, 0).data(Qt::DisplayRole).toString());
            m_entries.append(Entry{i, row});
        }
    }
    readHistory();
}

// Needs m_entries and m_index filled. Without any history m_recent stays empty, and so does the
// result of an empty query.
void SearchResultModel::readHistory()
{
    m_recent.clear();
    const QList<UseHistory::Use> uses = UseHistory::read(UseHistory::filePath());
    if (uses.isEmpty())
        return;
    // Points into `uses`, which stays unchanged until the method returns.
    QHash<UseHistory::Key, const UseHistory::Use *> useOf;
    useOf.reserve(uses.size());
    for (const UseHistory::Use &use : uses)
        useOf.insert(use.key, &use);
    // The entries used, by their use: the one started last, then the others
    // by weight.
    QVector<QPair<int, const UseHistory::Use *>> used;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        const QAbstractItemModel *model = m_tabPages.at(entry.tab).model;
        const EntryRef ref = m_tabs->entryAt(model, entry.row);
        const auto use = useOf.constFind(UseHistory::Key::of(m_tabPages.at(entry.tab).name, ref.entry));
        if (!ref.isValid() || use == useOf.constEnd())
            continue;
        m_index.setUse(i, (*use)->rankingKey());
        used.append({i, *use});
    }
    // Stable, so entries of equal weight keep their tab order.
    std::stable_sort(used.begin(), used.end(), [](const auto &a, const auto &b) {
        return a.second->rankingKey() > b.second->rankingKey();
    });
    const auto last = std::max_element(used.begin(), used.end(), [](const auto &a, const auto &b) {
        return a.second->lastStart < b.second->lastStart;
    });
    // Moves the entry started last to the front and shifts those before it back by one: A B C D
    // with C started last becomes C A B D. With nothing used, `last` is the end and there is
    // nothing to move.
    if (last != used.end())
        std::rotate(used.begin(), last, last + 1);
    for (int i = 0; i < used.size() && i < RecentCount; ++i)
        m_recent.append(used.at(i).first);
}

// Either way the numbers are positions in m_entries, not rows of a tab.
QVector<int> SearchResultModel::found(const QString &query) const
{
    return query.isEmpty() ? m_recent : m_index.find(query);
}

void SearchResultModel::follow(QAbstractItemModel *model)
{
    connect(model, &QAbstractItemModel::rowsInserted, this, &SearchResultModel::tabsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SearchResultModel::tabsChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &SearchResultModel::tabsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &SearchResultModel::tabsChanged);
    // A sort may reorder rows with this signal alone, which would leave the stored rows pointing
    // at other entries.
    connect(model, &QAbstractItemModel::layoutChanged, this, &SearchResultModel::tabsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &SearchResultModel::tileChanged);
    connect(model, &QObject::destroyed, this, &SearchResultModel::tabsChanged);
}

void SearchResultModel::tileChanged(const QModelIndex &, const QModelIndex &, const QVector<int> &roles)
{
    // A program's answer changes its tile's icon and look, not its name: the
    // results stay, with the current one, and are drawn again.
    if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) {
        tabsChanged();
    } else if (!m_found.isEmpty()) {
        // Which results show the changed tile is not looked up; the whole table is reported. With
        // seven results that is rows 0 to 6, columns 0 and 1.
        emit dataChanged(index(0, 0), index(m_found.size() - 1, ColumnCount - 1), roles);
    }
}

void SearchResultModel::tabsChanged()
{
    // Starting a running timer restarts it, so a burst of signals ends in one reload.
    if (m_loaded)
        m_reloadTimer.start();
}

void SearchResultModel::reload()
{
    // Asked again because the search may have been closed since the timer was started.
    if (m_loaded)
        load();
}

// Before loading, the query is only remembered and the results stay empty; load() then searches
// for it.
void SearchResultModel::setQuery(const QString &query)
{
    if (query == m_query && m_loaded)
        return;
    beginResetModel();
    m_query = query;
    // Tiles that went before their signal was heard: the names are read
    // again before they are searched.
    if (m_loaded && tabsReplaced())
        readTabs();
    m_found = m_loaded ? found(query) : QVector<int>();
    endResetModel();
}

QString SearchResultModel::query() const
{
    return m_query;
}

bool SearchResultModel::tabsReplaced() const
{
    for (const Tab &tab : m_tabPages) {
        if (!tab.model)
            return true;
    }
    return false;
}

// Follows a result to its tile: m_found gives the position, m_entries the tab and row. If m_found
// is {4, 0} and entry 4 is tab 1, row 1, result 0 leads there. The row is checked against the live
// model, which may have shrunk while a reload is pending.
QModelIndex SearchResultModel::sourceIndex(int row) const
{
    if (row < 0 || row >= m_found.size())
        return QModelIndex();
    const Entry &entry = m_entries.at(m_found.at(row));
    const Tab &tab = m_tabPages.at(entry.tab);
    // Tiles gone since the names were read count as gone until the next reload.
    if (!tab.model || entry.row >= tab.model->rowCount())
        return QModelIndex();
    return tab.model->index(entry.row, 0);
}

EntryRef SearchResultModel::entry(int row) const
{
    const QModelIndex source = sourceIndex(row);
    return source.isValid() ? m_tabs->entryAt(source.model(), source.row()) : EntryRef();
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    // Results have no children, so a table asked about one of its own cells answers 0.
    return parent.isValid() ? 0 : m_found.size();
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, which sourceIndex turns down, so it may be asked before the
    // check.
    const QModelIndex source = sourceIndex(index.row());
    if (!index.isValid() || !source.isValid())
        return QVariant();
    // Every role is passed on, so a delegate finds here what it would find in the tab.
    if (index.column() == NameColumn)
        return source.data(role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_tabPages.at(m_entries.at(m_found.at(index.row())).tab).name;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The tab's name is drawn in the palette's disabled text colour, to stand back behind the
        // entry's name.
        return QPalette().brush(QPalette::Disabled, QPalette::Text);
    default:
        return QVariant();
    }
}

Qt::ItemFlags SearchResultModel::flags(const QModelIndex &index) const
{
    const QModelIndex source = sourceIndex(index.row());
    if (!index.isValid() || !source.isValid())
        return Qt::NoItemFlags;
    // Shown and refused as the tab shows and refuses it, never edited here.
    return source.flags() & (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
}
