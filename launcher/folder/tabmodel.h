#ifndef TABMODEL_H
#define TABMODEL_H

#include "entryrequest.h"
#include "inistore.h"

#include <QAbstractListModel>
#include <QStringList>

#include <memory>
#include <vector>

class QAbstractItemModel;
class QStandardItemModel;
class TabModelLoader;

// The tabs of the working directory as the window shows them, without any
// widget: one row per tab, in the order shown, each with its name, the file
// it is (IniStore::tabs decides that once per reading of main.ini; every
// part of the window asks here) and why it takes no changes, if it takes
// none; and the tiles of each tab, made when first asked for. It follows
// the files: syncWithFiles() brings the tabs in line with main.ini and each
// tab's tiles in line with its file. It is the one place that knows which
// entry a tile stands for.
//
// The undo steps, the search, the notification area's menu and the import
// work on it; the tab widget shows it, as a view shows a model.
class TabModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        FileRole = Qt::UserRole + 1, // the file the tab is
        ReadOnlyReasonRole,          // why it takes no changes, in German; empty when it takes them
        TilesMadeRole,               // whether its tiles have been made
    };

    explicit TabModel(TabModelLoader *loader, QObject *parent = nullptr);
    ~TabModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The name as DisplayRole; ToolTipRole says where its file is when that
    // is not the working directory.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const;
    QString name(int index) const;
    // The names in the order shown.
    QStringList names() const;
    int indexOf(const QString &name) const;
    // The file the tab of that name is; empty for none.
    QString fileOf(const QString &name) const;
    // Why the tab takes no changes, in German; empty when it does.
    QString readOnlyReason(const QString &name) const;
    // main.ini and the files the tabs are.
    QStringList shownFiles() const;

    // The tiles of the tab at `index`, made now if they have not been yet.
    QStandardItemModel *tiles(int index);
    // The same, or null while they have not been made.
    QStandardItemModel *madeTiles(int index) const;
    void makeAllTiles();
    // The tiles the tab of that name shows.
    int tileCount(const QString &name);
    // The entry the tile in `row` of `tiles` (one of this model's) stands
    // for; invalid for none.
    EntryRef entryAt(const QAbstractItemModel *tiles, int row) const;
    EntryRef entryAt(int index, int row);
    // The programs of the tab's tiles are looked up before any others.
    void hurry(int index);
    // Whether the tile's program could not be reached when it was looked up;
    // one that has not answered yet is asked now, while its volume's budget lasts.
    bool isUnreachable(const EntryRef &entry);

    // The tabs main.ini lists, in place of those there are. The first call
    // shows the tabs of the start: their tiles are pruned as the start-up's.
    void showStoredTabs(const QList<IniStore::Tab> &tabs);
    // Brings the tabs in line with the files as they are now, changed by
    // this window's steps or by someone else: tabs come, go and move as
    // main.ini says, each tab is the file main.ini now makes it, its tiles
    // as that file says. While the order is held (tabs being dragged), the
    // tabs keep the order shown.
    void syncWithFiles();
    // The tab's tiles brought in line with its file.
    void reloadTab(const QString &name);
    // The tab `oldName` shows as `newName` in its place (renamed in
    // main.ini); then everything follows the files.
    void showRenamed(const QString &oldName, const QString &newName);
    // A tile at the end of the tab for an entry just appended to its file.
    void appendTile(const QString &name, const IniStore::Entry &entry);
    // A step asks for the tab of that name to be shown in front.
    void requestShow(const QString &name);

    // Tabs being dragged: the view moved the tab at `from` to `to`.
    void moveShown(int from, int to);
    // While held, syncWithFiles() keeps the order shown.
    void holdOrder(bool held);
    bool isOrderHeld() const { return m_orderHeld; }

signals:
    // A step wants the tab of that name in front.
    void showRequested(const QString &name);
    // Tabs came, went, were renamed or are other files now: shownFiles()
    // may be others. Also when main.ini has gone: the files are to be
    // watched afresh.
    void shownFilesChanged();
    // The tiles of the tab at `index` have been made.
    void tilesMade(int index);

private:
    struct TabState;

    // A tab's state as main.ini's tab gives it.
    static std::unique_ptr<TabState> stateOf(const IniStore::Tab &tab, bool startUp);
    TabState *stateOf(const QString &name) const;
    // The tab takes `tab`'s file and reasons; its tiles follow the file.
    void take(int index, const IniStore::Tab &tab);
    void refreshTiles(TabState &state);

    TabModelLoader *m_loader;
    std::vector<std::unique_ptr<TabState>> m_tabs;
    bool m_startUpShown = false;
    bool m_orderHeld = false;
};

#endif
