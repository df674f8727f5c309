#include "traymenu.h"

#include "tabmodel.h"
#include "usehistory.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QHash>
#include <QStandardItemModel>

namespace {
// An ampersand in a name would mark a shortcut letter.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

TrayMenu::TrayMenu(TabModel *tabs, QWidget *parent)
    : QMenu(parent)
    , m_tabs(tabs)
{
    setObjectName(QStringLiteral("trayMenu"));
    m_rebuild.setSingleShot(true);
    // Icons filled in late come one volume at a time; one rebuild takes them all.
    m_rebuild.setInterval(50);
    connect(&m_rebuild, &QTimer::timeout, this, &TrayMenu::rebuild);
    connect(this, &QMenu::aboutToHide, this, [this] {
        if (m_stale)
            scheduleRebuild();
    });
    // Tabs that come, go, move, are renamed or are other files now.
    connect(m_tabs, &TabModel::shownFilesChanged, this, &TrayMenu::scheduleRebuild);
    connect(m_tabs, &QAbstractItemModel::rowsMoved, this, &TrayMenu::scheduleRebuild);
    connect(m_tabs, &QAbstractItemModel::dataChanged, this, &TrayMenu::scheduleRebuild);
    // The tabs not shown get their tiles once the window is on the screen;
    // opened before that, the menu has them made at once.
    connect(m_tabs, &TabModel::tilesMade, this, &TrayMenu::scheduleRebuild);
    connect(this, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (!m_tabs->madeTiles(i)) {
                m_tabs->makeAllTiles();
                rebuild();
                return;
            }
        }
    });
    // Read only when it opens: the start-up reads no history, and starts
    // made here or by another launcher since show.
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::fillRecent);
    // Made from the event loop: the window comes first.
    scheduleRebuild();
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::follow(const QAbstractItemModel *model)
{
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, change, this, &TrayMenu::scheduleRebuild, Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TrayMenu::scheduleRebuild, Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::dataChanged, this, &TrayMenu::scheduleRebuild, Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &TrayMenu::scheduleRebuild, Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TrayMenu::scheduleRebuild, Qt::UniqueConnection);
}

void TrayMenu::scheduleRebuild()
{
    m_rebuild.start();
}

template<typename Request>
void TrayMenu::addRequest(QMenu *menu, QAction *action, Request request)
{
    menu->addAction(action);
    // Asked for from the event loop: a start may show boxes, and the menu
    // that triggered it may be rebuilt meanwhile.
    connect(action, &QAction::triggered, this,
            [this, request] { QMetaObject::invokeMethod(this, request, Qt::QueuedConnection); });
}

void TrayMenu::rebuild()
{
    // Not under the user's pointer: an open menu is rebuilt when it closes.
    if (isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    clear();
    m_tabMenus.clear();
    m_recentMenu = std::make_unique<QMenu>(QStringLiteral("Zuletzt gestartet"), this);
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_recentSeparator = new QAction(m_recentMenu.get());
    m_recentSeparator->setSeparator(true);
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto tabMenu = std::make_unique<QMenu>(menuText(m_tabs->name(i)), this);
        const QAbstractItemModel *model = m_tabs->madeTiles(i);
        if (model)
            follow(model);
        const int rows = model ? model->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex tile = model->index(row, 0);
            auto *action = new QAction(tile.data(Qt::DecorationRole).value<QIcon>(),
                                       menuText(tile.data(Qt::DisplayRole).toString()), tabMenu.get());
            const EntryRef entry = m_tabs->entryAt(model, row);
            addRequest(tabMenu.get(), action, [this, entry] { emit startRequested(entry); });
        }
        tabMenu->setEnabled(rows > 0);
        addMenu(tabMenu.get());
        m_tabMenus.push_back(std::move(tabMenu));
    }
    addSeparator();
    addRequest(this, new QAction(QStringLiteral("Fenster zeigen"), this), [this] { emit showWindowRequested(); });
    addRequest(this, new QAction(QStringLiteral("Einstellungen …"), this), [this] { emit settingsRequested(); });
    addRequest(this, new QAction(QStringLiteral("Beenden"), this), [this] { emit quitRequested(); });
}

void TrayMenu::fillRecent()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    // The entries the tiles show, by what the history knows them by.
    QHash<UseHistory::Key, QPair<EntryRef, QModelIndex>> shown;
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QAbstractItemModel *model = m_tabs->madeTiles(i);
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const EntryRef entry = m_tabs->entryAt(model, row);
            const UseHistory::Key key = UseHistory::Key::of(entry.tabName, entry.entry);
            if (entry.isValid() && !shown.contains(key))
                shown.insert(key, {entry, model->index(row, 0)});
        }
    }
    int added = 0;
    const QList<UseHistory::Use> uses = UseHistory::lastStarted(UseHistory::read(UseHistory::filePath()),
                                                                UseHistory::MaxEntries);
    for (const UseHistory::Use &use : uses) {
        const auto found = shown.constFind(use.key);
        if (found == shown.constEnd())
            continue;
        const EntryRef entry = found->first;
        const QModelIndex tile = found->second;
        auto *action = new QAction(tile.data(Qt::DecorationRole).value<QIcon>(),
                                   menuText(tile.data(Qt::DisplayRole).toString()), m_recentMenu.get());
        action->setToolTip(entry.tabName);
        addRequest(m_recentMenu.get(), action, [this, entry] { emit startRequested(entry); });
        if (++added == RecentCount)
            break;
    }
    QAction *item = m_recentMenu->menuAction();
    const bool listed = actions().contains(item);
    if (added > 0 && !listed) {
        QAction *first = actions().value(0);
        insertAction(first, item);
        insertAction(first, m_recentSeparator);
    } else if (added == 0 && listed) {
        removeAction(item);
        removeAction(m_recentSeparator);
    }
}
