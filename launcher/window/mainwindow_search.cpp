#include "mainwindow.h"

#include "searchpanel.h"
#include "tabgridkeys.h"

#include <QKeyEvent>
#include <QListView>
#include <QShortcut>
#include <QTabWidget>

namespace {
QShortcut *windowShortcut(const QKeySequence &keys, QWidget *window)
{
    auto *shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}
} // namespace

void MainWindow::setupKeyboard()
{
    gridKeys = new TabGridKeys(this);
    connect(gridKeys, SIGNAL(startRequested()), this, SLOT(startProgramms()));
    connect(gridKeys, SIGNAL(startAloneRequested()), this, SLOT(startProgramm()));
    connect(gridKeys, SIGNAL(editRequested()), this, SLOT(openConfEditDialog()));
    connect(gridKeys, SIGNAL(removeRequested()), this, SLOT(removeAction()));
    connect(gridKeys, SIGNAL(typed(QString)), this, SLOT(openSearch(QString)));

    searchPanel = new SearchPanel(tabWidget);
    connect(searchPanel, SIGNAL(startRequested(QListView*,int)), this, SLOT(startSearchResult(QListView*,int)));
    connect(searchPanel, SIGNAL(startAloneRequested(QListView*,int)), this,
            SLOT(startSearchResultAlone(QListView*,int)));
    connect(searchPanel, SIGNAL(editRequested(QListView*,int)), this, SLOT(editSearchResult(QListView*,int)));
    connect(searchPanel, SIGNAL(finished()), this, SLOT(searchFinished()));
    // Choosing a tab while searching means leaving the search for that tab.
    connect(tabWidget, SIGNAL(currentChanged(int)), this, SLOT(tabShown()));

    connect(windowShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this), SIGNAL(activated()), this,
            SLOT(openSearch()));
    connect(windowShortcut(QKeySequence(Qt::CTRL + Qt::Key_Tab), this), SIGNAL(activated()), this,
            SLOT(showNextTab()));
    // Shift turns Tab into Backtab on most keyboards, but not on all.
    connect(windowShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Backtab), this), SIGNAL(activated()),
            this, SLOT(showPreviousTab()));
    connect(windowShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Tab), this), SIGNAL(activated()),
            this, SLOT(showPreviousTab()));
}

void MainWindow::openSearch()
{
    searchPanel->open(QString());
}

void MainWindow::openSearch(const QString &text)
{
    searchPanel->open(text);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Letters that no child took, e.g. typed while a button has the focus.
    if (TabGridKeys::opensSearch(event->text(), event->modifiers())) {
        openSearch(event->text());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::searchFinished()
{
    // The tab shown before the search is still the current one; its icons
    // take the keys again.
    if (QListView *view = currentView())
        view->setFocus(Qt::OtherFocusReason);
}

void MainWindow::tabShown()
{
    searchPanel->finish();
}

void MainWindow::startSearchResult(QListView *view, int row)
{
    startFromSearch(view, row, StartScope::Everything);
}

void MainWindow::startSearchResultAlone(QListView *view, int row)
{
    startFromSearch(view, row, StartScope::ProgramOnly);
}

void MainWindow::startFromSearch(QListView *view, int row, StartScope scope)
{
    const int index = tabWidget->indexOf(view);
    if (index < 0)
        return;
    startEntry(tabFile(index), row + 1, scope);
    searchPanel->finish();
}

void MainWindow::editSearchResult(QListView *view, int row)
{
    const int index = tabWidget->indexOf(view);
    if (index >= 0)
        editEntry(index, row + 1);
}

void MainWindow::showNextTab()
{
    if (tabWidget->count() > 0)
        tabWidget->setCurrentIndex((tabWidget->currentIndex() + 1) % tabWidget->count());
}

void MainWindow::showPreviousTab()
{
    if (tabWidget->count() > 0)
        tabWidget->setCurrentIndex((tabWidget->currentIndex() + tabWidget->count() - 1) % tabWidget->count());
}
