#include "tabmodel.h"

#include "programitem.h"
#include "refusals.h"
#include "tabmodelloader.h"

#include <QFileInfo>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>

struct TabModel::TabState
{
    IniStore::Tab tab;
    QString readOnlyReason;
    // Tabs of the start prune their entries whose program is gone.
    bool startUp = false;
    std::unique_ptr<QStandardItemModel> tiles;

    // The file its tiles are read from: none for a tab whose file is not read.
    QString shownFile() const { return tab.showsEntries() ? tab.file : QString(); }
};

TabModel::TabModel(TabModelLoader *loader, QObject *parent)
    : QAbstractListModel(parent)
    , m_loader(loader)
{
}

TabModel::~TabModel() = default;

std::unique_ptr<TabModel::TabState> TabModel::stateOf(const IniStore::Tab &tab, bool startUp)
{
    auto state = std::make_unique<TabState>();
    state->tab = tab;
    state->readOnlyReason = Refusals::readOnlyTab(tab);
    state->startUp = startUp;
    return state;
}

TabModel::TabState *TabModel::stateOf(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_tabs.at(index).get();
}

int TabModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TabModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const TabState &state = *m_tabs.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return state.tab.name;
    case Qt::ToolTipRole:
        return state.tab.reason == IniStore::Tab::Reason::KeptElsewhere ? Refusals::fileElsewhere(state.tab.file)
                                                                         : QVariant();
    case FileRole:
        return state.tab.file;
    case ReadOnlyReasonRole:
        return state.readOnlyReason;
    case TilesMadeRole:
        return state.tiles != nullptr;
    default:
        return QVariant();
    }
}

int TabModel::count() const
{
    return int(m_tabs.size());
}

QString TabModel::name(int index) const
{
    return index >= 0 && index < count() ? m_tabs.at(index)->tab.name : QString();
}

QStringList TabModel::names() const
{
    QStringList names;
    names.reserve(count());
    for (const auto &state : m_tabs)
        names << state->tab.name;
    return names;
}

int TabModel::indexOf(const QString &name) const
{
    const auto found = std::find_if(m_tabs.cbegin(), m_tabs.cend(),
                                    [&name](const std::unique_ptr<TabState> &state) { return state->tab.name == name; });
    return found == m_tabs.cend() ? -1 : int(found - m_tabs.cbegin());
}

QString TabModel::fileOf(const QString &name) const
{
    const TabState *state = stateOf(name);
    return state ? state->tab.file : QString();
}

QString TabModel::readOnlyReason(const QString &name) const
{
    const TabState *state = stateOf(name);
    return state ? state->readOnlyReason : QString();
}

QStringList TabModel::shownFiles() const
{
    QStringList files{IniStore::mainIniPath()};
    for (const auto &state : m_tabs) {
        const QString file = state->shownFile();
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

QStandardItemModel *TabModel::tiles(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    TabState &state = *m_tabs.at(index);
    if (!state.tiles) {
        // A file not there yet is not read: it comes with the tab's first entry.
        const QString file = QFileInfo::exists(state.shownFile()) ? state.shownFile() : QString();
        state.tiles.reset(state.startUp ? m_loader->loadStartUpTab(file) : m_loader->load(file));
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {TilesMadeRole});
        emit tilesMade(index);
    }
    return state.tiles.get();
}

QStandardItemModel *TabModel::madeTiles(int index) const
{
    return index >= 0 && index < count() ? m_tabs.at(index)->tiles.get() : nullptr;
}

void TabModel::makeAllTiles()
{
    for (int i = 0; i < count(); ++i)
        tiles(i);
}

int TabModel::tileCount(const QString &name)
{
    const QStandardItemModel *shown = tiles(indexOf(name));
    return shown ? shown->rowCount() : 0;
}

// A tile's row + 1 is its entry's position in the tab's file as it was read.
EntryRef TabModel::entryAt(const QAbstractItemModel *tiles, int row) const
{
    for (const auto &state : m_tabs) {
        if (tiles && state->tiles.get() == tiles) {
            if (row < 0 || row >= tiles->rowCount())
                return {};
            return EntryRef{state->tab.name, row + 1, ProgramItem::entry(state->tiles->item(row))};
        }
    }
    return {};
}

EntryRef TabModel::entryAt(int index, int row)
{
    return entryAt(tiles(index), row);
}

void TabModel::hurry(int index)
{
    if (const QStandardItemModel *shown = tiles(index))
        m_loader->hurry(shown);
}

bool TabModel::isUnreachable(const EntryRef &entry)
{
    QStandardItemModel *shown = tiles(indexOf(entry.tabName));
    // A tile whose program has not answered yet is asked now.
    return shown && m_loader->settledReach(shown->item(entry.position - 1)) == ProgramReach::Unreachable;
}

void TabModel::showStoredTabs(const QList<IniStore::Tab> &tabs)
{
    // Only the tabs of the start are pruned as the start-up's.
    const bool startUp = !std::exchange(m_startUpShown, true);
    beginResetModel();
    m_tabs.clear();
    m_tabs.reserve(tabs.size());
    for (const IniStore::Tab &tab : tabs)
        m_tabs.push_back(stateOf(tab, startUp));
    endResetModel();
    emit shownFilesChanged();
}

void TabModel::take(int index, const IniStore::Tab &tab)
{
    TabState &state = *m_tabs.at(index);
    state.tab = tab;
    state.readOnlyReason = Refusals::readOnlyTab(tab);
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed);
}

void TabModel::refreshTiles(TabState &state)
{
    // Tiles not made yet read the file when they are.
    if (state.tiles)
        m_loader->refresh(state.tiles.get(), state.shownFile());
}

void TabModel::syncWithFiles()
{
    // A working directory that has gone, or a main.ini that has (the folder
    // is being deleted), leaves nothing to follow: the tabs keep showing
    // what they had until main.ini is back.
    if (IniStore::isWorkingDirectoryGone())
        return;
    const QString mainIni = IniStore::mainIniPath();
    if (!QFileInfo::exists(mainIni)) {
        // Windows removes a deleted folder only once nobody holds it open,
        // and the watch on it does: watched afresh, it lets go.
        emit shownFilesChanged();
        return;
    }
    const QList<IniStore::Tab> tabs = IniStore::shownTabs(mainIni);
    bool filesChanged = false;
    QStringList stored;
    for (const IniStore::Tab &tab : tabs)
        stored << tab.name;
    if (stored != names()) {
        filesChanged = true;
        // Tabs closed elsewhere go, with their tiles.
        for (int i = count() - 1; i >= 0; --i) {
            if (!stored.contains(name(i))) {
                beginRemoveRows(QModelIndex(), i, i);
                m_tabs.erase(m_tabs.begin() + i);
                endRemoveRows();
            }
        }
        // The others take main.ini's order, and tabs new there come in their
        // place; while tabs are dragged, they keep the order shown until it
        // is stored (main.ini is merged with it then), and new ones come last.
        for (int position = 0; position < tabs.size(); ++position) {
            const int at = names().indexOf(tabs.at(position).name, m_orderHeld ? 0 : position);
            if (at < 0) {
                const int place = m_orderHeld ? count() : position;
                beginInsertRows(QModelIndex(), place, place);
                m_tabs.insert(m_tabs.begin() + place, stateOf(tabs.at(position), false));
                endInsertRows();
            } else if (at != position && !m_orderHeld) {
                beginMoveRows(QModelIndex(), at, at, QModelIndex(), position);
                std::rotate(m_tabs.begin() + position, m_tabs.begin() + at, m_tabs.begin() + at + 1);
                endMoveRows();
            }
        }
    }
    // Each tab is the file main.ini makes it now: the folder may have been
    // moved under it, or a file kept elsewhere come into the folder.
    for (const IniStore::Tab &tab : tabs) {
        const int index = indexOf(tab.name);
        if (index < 0)
            continue;
        const IniStore::Tab &shown = m_tabs.at(index)->tab;
        if (shown.file != tab.file || shown.reason != tab.reason) {
            take(index, tab);
            filesChanged = true;
        }
    }
    for (const auto &state : m_tabs)
        refreshTiles(*state);
    if (filesChanged)
        emit shownFilesChanged();
}

void TabModel::reloadTab(const QString &name)
{
    if (IniStore::isWorkingDirectoryGone())
        return;
    if (TabState *state = stateOf(name))
        refreshTiles(*state);
}

void TabModel::showRenamed(const QString &oldName, const QString &newName)
{
    // The tab keeps its place and its tiles under its new name.
    const int index = indexOf(oldName);
    if (index >= 0) {
        m_tabs.at(index)->tab.name = newName;
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
    syncWithFiles();
    emit shownFilesChanged();
}

void TabModel::appendTile(const QString &name, const IniStore::Entry &entry)
{
    // Tiles not made yet read the entry from the file when they are.
    TabState *state = stateOf(name);
    if (state && state->tiles)
        state->tiles->appendRow(m_loader->newTile(entry));
}

void TabModel::requestShow(const QString &name)
{
    emit showRequested(name);
}

void TabModel::moveShown(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    if (to > from)
        std::rotate(m_tabs.begin() + from, m_tabs.begin() + from + 1, m_tabs.begin() + to + 1);
    else
        std::rotate(m_tabs.begin() + to, m_tabs.begin() + from, m_tabs.begin() + from + 1);
    endMoveRows();
}

void TabModel::holdOrder(bool held)
{
    m_orderHeld = held;
}
