#ifndef ENTRYFLOW_H
#define ENTRYFLOW_H

#include "entryrequest.h"
#include "inistore.h"

#include <QMessageBox>
#include <QObject>

class EditHistory;
class LauncherTabs;
class TabModel;
class QPoint;
class QWidget;

// What happens to entries: adding one (from the entry dialog, or a dropped
// program, at once in the normal mode or through the dialog in the expert
// mode), editing, placing, removing and starting one, and the menu of a
// tile. It acts on the entry the user chose, in the file its tab is (the
// TabModel says which), refuses what cannot be done with a message, and
// the tabs show the result. Every change is a step of the history.
class EntryFlow : public QObject
{
    Q_OBJECT

public:
    // `window` parents the dialogs, boxes and menus; changes go through `history`.
    // The tab shown is `tabs`' current one.
    EntryFlow(TabModel *model, LauncherTabs *tabs, EditHistory *history, QWidget *window);

    // The expert mode shows the entry dialog for every program added.
    bool isExpertMode() const { return m_expertMode; }
    void toggleMode();

    // "Hinzufügen": the entry dialog for a new entry of the tab shown.
    void addWithDialog();
    // A program dropped on the window, for the tab shown.
    void addDropped(const QString &path);
    void edit(const EntryRef &entry);
    void remove(const EntryRef &entry);
    // Starts the entry and, once its program has started, counts the start
    // in the history (UseHistory).
    void start(const EntryRef &entry, StartScope scope);
    // The menu of a tile, opened by a right click at `position` in its view.
    void showMenu(const EntryRef &entry, const QPoint &position);

signals:
    void modeChanged(bool expert);
    // Services an entry's start handed on did not start: the notice line says so.
    void servicesFailed(const QString &notice);

private:
    // The entry dialog for a new entry, prefilled with a name and path.
    void addThroughDialog(const QString &name, const QString &path);
    // Stores a new entry at `position` of the tab's file as it is now
    // (AddEntryCommand::AtTheEnd: after its last) and shows it.
    void store(const QString &tabName, int position, const IniStore::Entry &entry);
    // Where the entry stands in its file now; 0, told to the user, when it
    // is no longer as shown. Where the tile shows it when the working
    // directory has gone.
    int positionNow(const EntryRef &entry);
    // Tells the user that the entry they chose is no longer as shown.
    void tellChanged(const EntryRef &entry);
    // Tells the user and returns true when the tab shown takes no more
    // entries, or no change at all.
    bool refuseAddingHere();
    // Tells the user and returns true when a tab's file is never written:
    // its name is no safe file name, or its file cannot be read.
    bool refuseReadOnlyTab(const QString &tabName);
    QMessageBox::StandardButton warn(const QString &text);

    TabModel *m_model;
    LauncherTabs *m_tabs;
    EditHistory *m_history;
    QWidget *m_window;
    bool m_expertMode = false;
};

#endif
