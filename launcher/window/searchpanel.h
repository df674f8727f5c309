#ifndef SEARCHPANEL_H
#define SEARCHPANEL_H

#include "searchresultmodel.h"

#include <QWidget>

#include <memory>

class QModelIndex;
class LauncherTabs;

namespace Ui {
class SearchPanel;
}

// The search: a line under the tab bar ("Suchen …") and, over the tab's
// icons, the entries of all tabs that match what is typed, best first.
// Keys: Up/Down/Page move the choice, Enter starts it with everything,
// Shift+Enter the program alone, Ctrl+E edits it, Esc (or emptying the line)
// closes the search; Esc on an empty line also says the user wants nothing. It decides nothing itself: it says which entry was
// chosen for what, and the window does it as for an icon of the tab.
class SearchPanel : public QWidget
{
    Q_OBJECT

public:
    // A child of `tabs`, lying over its pages while open.
    explicit SearchPanel(LauncherTabs *tabs);
    ~SearchPanel() override;

    bool isOpen() const;
    // Opens the search with `text` in the line, or adds `text` to the line of
    // an open one.
    void open(const QString &text);
    SearchResultModel *results() const;
    // The entry of the result chosen now; invalid when none.
    EntryRef chosen() const;

public slots:
    void finish();

signals:
    void startRequested(const EntryRef &entry);
    void startAloneRequested(const EntryRef &entry);
    void editRequested(const EntryRef &entry);
    void finished();
    // Esc on an empty line: the search has closed, and nothing was looked for.
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void queryChanged(const QString &text);
    void lineEdited(const QString &text);
    void resultDoubleClicked(const QModelIndex &index);

private:
    enum class Request { Start, StartAlone, Edit };
    void request(Request what);
    bool handleKey(QObject *watched, QKeyEvent *event);
    void placeOverPages();

    std::unique_ptr<Ui::SearchPanel> ui;
    LauncherTabs *m_tabs;
    QWidget *m_pages;
    SearchResultModel *m_results;
    bool m_open = false;
};

#endif
