#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QString>

#include <memory>

class QListView;
class QStandardItem;
class QStandardItemModel;
class AddTabButton;
class InfoDialog;
class SearchPanel;
class TabGridKeys;
class VolumeProber;
struct ProgramAnswer;

namespace Ui {
class MainWindow;
}

// The launcher's window. Its implementation is split by concern:
//   mainwindow.cpp            construction, wiring, layout, shared helpers
//   mainwindow_tabviews.cpp   loading the tab views, start-up pruning
//   mainwindow_tabs.cpp       adding, renaming, closing and reordering tabs
//   mainwindow_entries.cpp    the add and edit flows
//   mainwindow_drop.cpp       drop intake and the mode switch
//   mainwindow_contextmenu.cpp the icon menu and removal
//   mainwindow_launch.cpp     starting entries
//   mainwindow_search.cpp     the search and the keys of the tab grid
//   mainwindow_lifecycle.cpp  window size, quitting, information, reset
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Which operation asked whether a tab name is taken; decides what Yes repeats.
    enum class NameOrigin { Add, Rename };

    // Configuration files
    void ensureMainIni();
    void removeEntry(int position, QString tabFile);
    void renumberEntries(QString tabFile);
    void pruneMissingPrograms(QString tabFile);

    // Tab views
    void loadTabs();
    QStandardItemModel *loadTabModel(QString tabFile);
    QStandardItem *createProgramItem(QString path, QString name);
    void pruneAllTabs();

    // Tab management
    void renameTab();
    bool tabNameExists(QString name, NameOrigin origin);
    void renameTabFile(QString oldName, QString newName);
    void renumberTabControl();

    // Drop intake
    QString checkDroppedFile(QString text);
    void addProgramm(QString path);
    bool isNormalModus() const;

    // Add and edit flows
    void placeEntry(int newPosition, int fromPosition, QString tabFile, QString name,
                    QString path, QString services, QString companions);
    // The add flow with a prefilled name and path (empty from "Hinzufügen").
    void runAddFlow(const QString &name, const QString &path);
    // The edit flow for the entry at `position` of the tab at `tabIndex`.
    void editEntry(int tabIndex, int position);

    // Launching: what the icon menu, a double click, Enter in a tab and the
    // search all start, given the entry's tab file and position.
    enum class StartScope {
        Everything,  // "Starten": services, companions, then the program
        ProgramOnly, // "Starte"
    };
    void startEntry(const QString &tabFile, int position, StartScope scope);

public slots:
    void closeTab(int index);
    void addTab();
    void changeTabOrder();
    void changeModus();
    void openConfAddDialog();
    void openConfEditDialog();
    void openContextMenu(QPoint point);
    void startProgramms();
    void startProgramm();
    void removeAction();
    void makeStandard();
    void setSize();
    void setStandardSize();
    void beenden();
    void openInfo();
    // The search, empty (Ctrl+F) or with the text typed.
    void openSearch();
    void openSearch(const QString &text);
    void showNextTab();
    void showPreviousTab();

private slots:
    void searchFinished();
    void startSearchResult(QListView *view, int row);
    void startSearchResultAlone(QListView *view, int row);
    void editSearchResult(QListView *view, int row);
    void tabShown();
    // Fills in the items of a program whose lookup answered after its tab was built.
    void showLateAnswer(const QString &path, const ProgramAnswer &answer);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public:
    Ui::MainWindow *ui = nullptr;
    QString mainIniPath;
    AddTabButton *addButton = nullptr;
    QTabWidget *tabWidget = nullptr;
    // None until the first openInfo(); then kept, without a parent, for the
    // life of the window.
    std::unique_ptr<InfoDialog> infoDialog;
    SearchPanel *searchPanel = nullptr;
    TabGridKeys *gridKeys = nullptr;

private:
    QListView *currentView() const;
    QStandardItemModel *currentModel() const;
    // The view and model of the tab at `tabIndex`; null when there is none.
    QListView *viewAt(int tabIndex) const;
    QStandardItemModel *modelAt(int tabIndex) const;
    QString currentTabFile() const;
    // The titles in the order the tab bar shows them.
    QStringList tabTitles() const;
    QString tabFile(int tabIndex) const;
    // Position (row + 1) of the selected icon of the current tab, 0 when none.
    int selectedPosition() const;
    // The search, its shortcuts and the keys of the tab grid.
    void setupKeyboard();
    // A search result started as its tab would start it; the search closes.
    void startFromSearch(QListView *view, int row, StartScope scope);
    // A tab page as every tab has it; styled pages get the narrow scroll bar.
    QListView *createTabView(bool styled);
    // Gives the view a new model, which it owns, and frees the one it replaces.
    void setViewModel(QListView *view, QStandardItemModel *model);
    // Takes the tab at `index` off the tab bar and frees its page and model.
    void removeTabPage(int index);
    // Rebuilds a view's model from its tab file on the thread pool.
    void reloadView(QListView *view, const QString &tabFile);
    // Tells the user and returns true when a tab with `count` entries is full.
    bool refuseFullTab(int count);
    // Tells the user and returns true when the current tab's name is no safe
    // file name: such a tab, read from a hand-edited main.ini, is never written.
    bool refuseReadOnlyTab();
    // Removes every tab page, last to first.
    void removeAllTabs();
    // Tells the user, in one box, what the file layer met since the last call.
    void showFileNotices();
    // Tells the user and returns true when the program at `path` of the
    // entry at `position` of `tabFile` could not be reached when its tab was built.
    bool refuseUnreachable(const QString &tabFile, int position, const QString &path);
    // Asks for the programs of a tab's entries, or of every tab file given,
    // so that all are looked up at once; what is asked already is not asked again.
    void requestPrograms(const QStringList &entryValues);
    void requestAllPrograms(const QStringList &tabFiles);
    // An item for an entry just stored, looked up afresh.
    QStandardItem *newProgramItem(const QString &path, const QString &name);
    QMessageBox::StandardButton warn(const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // Looks the programs up, each volume on a thread of its own, and makes
    // the icons of those it finds.
    VolumeProber *volumeProber = nullptr;
    // What an entry shows until its program has answered, or when it is gone
    // or out of reach.
    QIcon standardIcon;
};

#endif
