#ifndef SEARCHRESULTMODEL_H
#define SEARCHRESULTMODEL_H

#include "entryrequest.h"
#include "searchindex.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class QAbstractItemModel;
class TabModel;

// The entries of every tab whose name matches the query, best first: the
// entry's own name and icon as its tab shows them, and the tab's name.
// Among equal matches the entry used more and more recently comes first
// (UseHistory, read at each load); the empty query shows the entry started
// last, then the others used most, up to RecentCount.
// It only reads the tabs' tiles (TabModel); while loaded it follows their
// changes (an entry added, edited or removed, a tab closed, moved or renamed).
class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, TabColumn, ColumnCount };
    static constexpr int RecentCount = 10;

    explicit SearchResultModel(TabModel *tabs, QObject *parent = nullptr);

    // Reads the names of all tabs, in tab order; the order of equal matches.
    void load();
    // Forgets the names and the results and stops following the tabs.
    void unload();
    void setQuery(const QString &query);
    QString query() const;
    // The entry of a result; invalid when it is gone.
    EntryRef entry(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private slots:
    // A tab's model changed: read the names again once the change is done.
    void tabsChanged();
    // A tile changed: its name means a reload, anything else a repaint.
    void tileChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);
    void reload();

private:
    struct Tab
    {
        QString name;
        QPointer<QAbstractItemModel> model;
    };
    struct Entry
    {
        int tab;
        int row;
    };
    // Reads every tab's names and follows its model's changes.
    void readTabs();
    void follow(QAbstractItemModel *model);
    void stopFollowing();
    // Gives each entry its use and lays out what the empty query shows.
    void readHistory();
    QVector<int> found(const QString &query) const;
    // The tab model's index behind a result, invalid when it is gone.
    QModelIndex sourceIndex(int row) const;
    // Whether the tiles a tab's names came from have gone.
    bool tabsReplaced() const;

    TabModel *m_tabs;
    QVector<Tab> m_tabPages;
    QVector<Entry> m_entries;
    SearchIndex m_index;
    QVector<int> m_found;
    // What the empty query shows.
    QVector<int> m_recent;
    QString m_query;
    bool m_loaded = false;
    // Coalesces the signals of one change, e.g. a tab reloaded from its file.
    QTimer m_reloadTimer;
};

#endif
