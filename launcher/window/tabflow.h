#ifndef TABFLOW_H
#define TABFLOW_H

#include <QMessageBox>
#include <QObject>

class EditHistory;
class LauncherTabs;
class QWidget;
class TabModel;

// What happens to tabs at the user's request: adding one ("+" or Ctrl+T),
// renaming the one shown, closing one, and "Tabreihenfolge ändern", which
// lets the tabs be dragged until it is pressed again and then stores the
// order. It asks for names, refuses what cannot be done with a message,
// and makes every change a step of the history, which acts on the model.
class TabFlow : public QObject
{
    Q_OBJECT

public:
    // `window` parents the prompts and boxes; changes go through `history`.
    TabFlow(TabModel *model, LauncherTabs *tabs, EditHistory *history, QWidget *window);

    void addTab();
    void renameCurrentTab();
    void closeTab(int index);
    void toggleReordering();
    bool isReordering() const { return m_reordering; }
    // Tabs being dragged: the order they were dragged to becomes a step now.
    void finishReordering();

signals:
    void reorderingChanged(bool reordering);

private:
    // Asks for a tab's name, the field holding `current`; empty when cancelled.
    QString askName(const QString &title, const QString &current, bool *confirmed = nullptr);
    // Why a name cannot be a new tab's (or a tab's new) name; empty when it can.
    QString nameRefusal(const QString &name) const;
    // Stores the order shown, merged into main.ini as it is now.
    void storeShownOrder();
    QMessageBox::StandardButton warn(const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    TabModel *m_model;
    LauncherTabs *m_tabs;
    EditHistory *m_history;
    QWidget *m_window;
    bool m_reordering = false;
};

#endif
