#ifndef TRAYMENU_H
#define TRAYMENU_H

#include "entryrequest.h"

#include <QMenu>
#include <QTimer>

#include <memory>
#include <vector>

class TabModel;
class QAbstractItemModel;

// The menu of the notification-area icon: "Zuletzt gestartet" with the
// entries started last (UseHistory, read whenever the menu opens, never at
// start-up; left out while there are none), one submenu per tab with the programs its tiles show, then "Fenster zeigen", "Einstellungen …" and
// "Beenden". It follows the tabs: tabs that come, go, move or are renamed,
// tiles that change and icons filled in late rebuild it (at once while it
// is closed, once it closes while it is open). A tab whose tiles are not
// made yet (the window makes them once it is on the screen) has them made
// when the menu opens. What is chosen is asked for once the menu has
// closed, for the entry as the menu showed it.
class TrayMenu : public QMenu
{
    Q_OBJECT

public:
    TrayMenu(TabModel *tabs, QWidget *parent);
    ~TrayMenu() override;

    static constexpr int RecentCount = 10;

signals:
    // "Starten" for the entry of that tile.
    void startRequested(const EntryRef &entry);
    void showWindowRequested();
    void settingsRequested();
    void quitRequested();

private:
    // Rebuilds on every change of the model's tiles.
    void follow(const QAbstractItemModel *model);
    void scheduleRebuild();
    void rebuild();
    // Fills "Zuletzt gestartet" from the history as it is now.
    void fillRecent();
    // An item of the menu that asks for `request` when chosen.
    template<typename Request>
    void addRequest(QMenu *menu, QAction *action, Request request);

    TabModel *m_tabs;
    QTimer m_rebuild;
    // Changed while open.
    bool m_stale = false;
    std::vector<std::unique_ptr<QMenu>> m_tabMenus;
    std::unique_ptr<QMenu> m_recentMenu;
    QAction *m_recentSeparator = nullptr;
};

#endif
