#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "launchersettings.h"
#include "sessionstart.h"

#include <QMainWindow>
#include <QMessageBox>

#include <memory>

class ConflictOffers;
class EditHistory;
class EntryFlow;
class FileWatch;
class InfoDialog;
class LauncherTabs;
class QMenu;
class QShortcut;
class QSystemTrayIcon;
class RemovalNotice;
class SearchPanel;
class TabFlow;
class TabModel;
class TabModelLoader;
class TrayMenu;
class WindowSummoner;

namespace Ui {
class MainWindow;
}

// The launcher's window: the button strip over the tabs, the shortcuts, the
// start and the end of a run, the notice box, and the wiring between its
// parts: the model of the folder (TabModel) and the tabs that show it
// (LauncherTabs), the flows of entries and tabs (EntryFlow, TabFlow), the
// search (SearchPanel) and the drops (DropIntake).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the window in front, restored if it was minimised.
    void bringToFront();
    // The icon in the notification area is shown, on a desktop that has one.
    bool showsTrayIcon() const;
    // This launcher as "Beim Anmelden starten" starts it: its file, its
    // working directory, and whether that is the menu's data folder.
    static SessionStart::Launcher thisLauncher();
    // The global key's work, also for "Zerivurad --toggle": the window in
    // front with the search line ready, or hidden when it is in front.
    void toggle();

signals:
    // Closed for good, not hidden into the notification area: the program ends.
    void ended();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setUpStrip();
    void setUpShortcuts();
    void setUpSearch();
    // The global key, the notification-area icon and its menu, "Einstellungen …".
    void setUpSummoning();
    void applySettings(const LauncherSettings &settings);
    // "Einstellungen …": the dialog, then the choice stored and applied.
    void openSettings();
    // "Beenden" of the notification area: closes for good.
    void endProgram();
    // Undo and redo: keys, the "Standard" menu's items, the notice line.
    void setUpHistory();
    // "Programme übernehmen …" in the "Standard" menu.
    void setUpImport(QMenu *standardMenu);
    // A shortcut of this window.
    QShortcut *addShortcut(const QKeySequence &keys);
    // The stored size, cut to the screen; a missing or broken one keeps the form's.
    void restoreSize(QSize stored);
    // "Standardgröße".
    void setStandardSize();
    // "Standard-Tabs": every tab file goes, main.ini gets the twelve default
    // tabs; a step that can be undone, with a backup.
    void resetToStandardTabs();
    // "Wiederherstellen …": the tabs of a backup chosen come back.
    void restoreBackup();
    // "Info": one dialog, kept once made.
    void openInfo();
    // Tells the user, in one box, what the file layer met since the last call.
    void showFileNotices();
    QMessageBox::StandardButton warn(const QString &text);

    std::unique_ptr<Ui::MainWindow> ui;
    TabModelLoader *m_loader;
    // The tabs of the folder, each the file it is, with their tiles.
    TabModel *m_model;
    // Every change the user makes, to undo and redo it.
    EditHistory *m_history;
    LauncherTabs *m_tabs;
    EntryFlow *m_flow;
    TabFlow *m_tabFlow;
    // Outside changes to the files shown appear by themselves.
    FileWatch *m_watch;
    SearchPanel *m_search = nullptr;
    WindowSummoner *m_summoner = nullptr;
    TrayMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    LauncherSettings m_settings;
    // Closing now ends the program even where it would hide into the tray.
    bool m_ending = false;
    RemovalNotice *m_notice = nullptr;
    // Conflict copies of sync clients, told in the notice line.
    ConflictOffers *m_conflicts = nullptr;
    // Made without a parent: its flags make it a window of its own, which a
    // child of this window would not be. It goes with the window.
    std::unique_ptr<InfoDialog> m_info;
    // A box is modal; notices queued while it is open join the next one
    // instead of stacking boxes.
    bool m_showingNotices = false;
};

#endif
