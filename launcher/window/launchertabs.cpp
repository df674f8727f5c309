#include "launchertabs.h"

#include "entryiconprovider.h"

#include "addtabbutton.h"
#include "addtabcommand.h"
#include "closetabcommand.h"
#include "edithistory.h"
#include "entryiconprovider.h"
#include "inistore.h"
#include "launchertabbar.h"
#include "narrowscrollbarstyle.h"
#include "programitem.h"
#include "programitemdelegate.h"
#include "refusals.h"
#include "renametabcommand.h"
#include "reordertabscommand.h"
#include "tabgridkeys.h"
#include "tabgridview.h"
#include "tabmodelloader.h"
#include "tabnames.h"
#include "tabpage.h"
#include "warning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>

#include <memory>
#include <utility>

namespace {
const char *const AddButtonStyle =
    "QToolButton {color:green;font-size:18px;font-weight:bold;border:none;}  "
    "QToolButton:hover {background-color: #CACACA;}  "
    "QToolButton:pressed {background-color: #CACACA;}";

const QString EmptyNameMessage = QStringLiteral(
    "Der neue Tabname darf nicht leer sein. Geben sie mindestens ein Zeichen ein!");
const QString UnusableNameMessage = QStringLiteral(
    "Der Tabname darf keines der Zeichen / \\ : * ? \" < > | enthalten und nicht nur aus Punkten "
    "oder Leerzeichen bestehen. Die Namen main, CON, PRN, AUX, NUL, COM1 bis COM9 und LPT1 bis "
    "LPT9 sind nicht erlaubt. Bitte einen anderen Tabname wählen.");

QString readOnlyText(const IniStore::Tab &tab)
{
    switch (tab.reason) {
    case IniStore::Tab::Reason::None:
        return QString();
    case IniStore::Tab::Reason::UnusableName:
        return QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil sein Name nicht als Dateiname "
                              "taugt. Bitte den Tab umbenennen.")
            .arg(tab.name);
    case IniStore::Tab::Reason::NotRegular:
    case IniStore::Tab::Reason::TooLarge:
    case IniStore::Tab::Reason::Unreadable:
        break;
    }
    return QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil seine Datei „%2“ nicht gelesen "
                          "werden kann.")
        .arg(tab.name, QDir::toNativeSeparators(tab.file));
}
} // namespace

LauncherTabs::LauncherTabs(TabModelLoader *loader, EditHistory *history, QWidget *parent)
    : QTabWidget(parent)
    , m_loader(loader)
    , m_history(history)
    , m_addButton(new AddTabButton)
    , m_gridKeys(new TabGridKeys(this))
    , m_narrowScrollBars(new NarrowScrollBarStyle(this))
{
    setObjectName(QStringLiteral("tabWidget"));
    setTabBar(m_bar = new LauncherTabBar);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setAutoRaise(false);
    m_addButton->setGeometry(15, 50, 15, 50);
    m_addButton->setStyleSheet(QString::fromLatin1(AddButtonStyle));
    // The bar's close marks ask as Qt's close buttons would.
    connect(m_bar, &QTabBar::tabCloseRequested, this, &QTabWidget::tabCloseRequested);
    setCornerWidget(m_addButton, Qt::TopLeftCorner);

    connect(m_addButton, &QToolButton::clicked, this, &LauncherTabs::addTab);
    // The tab shown gets its grid now, and its programs are looked up
    // before the others.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (QListView *shown = view(index))
            m_loader->hurry(qobject_cast<QStandardItemModel *>(shown->model()));
    });
    m_gridMaker.setSingleShot(true);
    m_gridMaker.setInterval(0);
    connect(&m_gridMaker, &QTimer::timeout, this, &LauncherTabs::makeNextGrid);
    connect(this, &QTabWidget::tabCloseRequested, this, &LauncherTabs::closeTab);
    connect(m_gridKeys, &TabGridKeys::startRequested, this,
            [this] { emit startRequested(selectedEntry(), StartScope::Everything); });
    connect(m_gridKeys, &TabGridKeys::startAloneRequested, this,
            [this] { emit startRequested(selectedEntry(), StartScope::ProgramOnly); });
    connect(m_gridKeys, &TabGridKeys::editRequested, this, [this] { emit editRequested(selectedEntry()); });
    connect(m_gridKeys, &TabGridKeys::removeRequested, this, [this] { emit removeRequested(selectedEntry()); });
    connect(m_gridKeys, &TabGridKeys::typed, this, &LauncherTabs::typed);
}

void LauncherTabs::showStoredTabs(const QList<IniStore::Tab> &tabs)
{
    while (count() > 0) {
        // The tab widget hands the page back instead of freeing it; the
        // page's view takes its model along.
        const std::unique_ptr<QWidget> page(widget(count() - 1));
        removeTab(count() - 1);
    }
    // Titles come once all tabs are in. The bar lays out all its tabs again
    // for each close mark it gets, so each tab gets its mark as it comes in,
    // while the bar holds few; titled, each layout would shape every title.
    // A bar not on the screen lays out a new title only when shown. Only the
    // tabs of the start are pruned as the start-up's.
    const Reading reading = std::exchange(m_startUpShown, true) ? Reading::Later : Reading::StartUp;
    for (const IniStore::Tab &tab : tabs)
        insertStoredPage(tab, count(), QString(), reading);
    for (int i = 0; i < tabs.size(); ++i)
        setTabText(i, tabs.at(i).name);
    emit shownFilesChanged();
}

void LauncherTabs::insertStoredPage(const IniStore::Tab &tab, int index, const QString &title, Reading reading)
{
    // A tab main.ini names no file for reads and writes the file of its name.
    const QString file = tab.readOnly ? QString() : tab.file.isEmpty() ? IniStore::tabFilePath(tab.name) : tab.file;
    insertPage(index, title, file, readOnlyText(tab), true, reading);
}

void LauncherTabs::insertPage(int index, const QString &name, const QString &tabFile,
                              const QString &readOnlyReason, bool styled, Reading reading)
{
    auto *page = new TabPage(tabFile, readOnlyReason, [this, styled, reading](TabPage *page) {
        // Into its page before it gets its entries: a styled view that joins
        // the window lays out every item at once, which it does again anyway
        // when it is first shown.
        QListView *view = createView(page->readOnlyReason(), styled);
        page->place(view);
        const QString file = QFile::exists(page->tabFile()) ? page->tabFile() : QString();
        setViewModel(view, reading == Reading::StartUp ? m_loader->loadStartUpTab(file) : m_loader->load(file));
        emit gridMade();
    });
    insertTab(index, page, name);
    makeGridsSoon();
}

int LauncherTabs::indexOfView(const QListView *view) const
{
    return view ? indexOf(view->parentWidget()) : -1;
}

TabPage *LauncherTabs::pageAt(int index) const
{
    return qobject_cast<TabPage *>(widget(index));
}

QListView *LauncherTabs::view(int index) const
{
    TabPage *page = pageAt(index);
    return page ? page->view() : nullptr;
}

QListView *LauncherTabs::madeView(int index) const
{
    TabPage *page = pageAt(index);
    return page && page->hasView() ? page->view() : nullptr;
}

void LauncherTabs::makeAllGrids()
{
    for (int i = 0; i < count(); ++i)
        view(i);
}

void LauncherTabs::paintEvent(QPaintEvent *event)
{
    QTabWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        makeGridsSoon();
    }
}

void LauncherTabs::makeGridsSoon()
{
    // Before the first paint, the window is not on the screen yet: nothing
    // may hold it up.
    if (m_painted)
        m_gridMaker.start();
}

void LauncherTabs::makeNextGrid()
{
    for (int i = 0; i < count(); ++i) {
        TabPage *page = pageAt(i);
        if (page && !page->hasView()) {
            page->view();
            m_gridMaker.start();
            return;
        }
    }
}

void LauncherTabs::syncWithFiles()
{
    // A working directory that has gone, or a main.ini that has (the folder
    // is being deleted), leaves nothing to follow: the tabs keep showing
    // what they had until main.ini is back.
    if (IniStore::isWorkingDirectoryGone())
        return;
    if (!QFileInfo::exists(IniStore::mainIniPath())) {
        // Windows removes a deleted folder only once nobody holds it open,
        // and the watch on it does: watched afresh, it lets go.
        emit shownFilesChanged();
        return;
    }
    // While tabs are dragged, the bar shows an order of its own until it is
    // stored; main.ini is merged with it then.
    if (!m_reordering) {
        const QList<IniStore::Tab> tabs = IniStore::shownTabs(IniStore::mainIniPath());
        QStringList stored;
        for (const IniStore::Tab &tab : tabs)
            stored << tab.name;
        if (stored != tabNames()) {
            const QString shown = currentTabName();
            // Tabs closed elsewhere go, with their views and models.
            for (int i = count() - 1; i >= 0; --i) {
                if (!stored.contains(tabText(i))) {
                    const std::unique_ptr<QWidget> page(widget(i));
                    removeTab(i);
                }
            }
            // The others take main.ini's order; tabs new there come in their place.
            for (int position = 0; position < tabs.size(); ++position) {
                const int at = tabNames().indexOf(tabs.at(position).name, position);
                if (at < 0) {
                    insertStoredPage(tabs.at(position), position, tabs.at(position).name, Reading::Later);
                } else if (at != position) {
                    QWidget *page = widget(at);
                    const QString name = tabText(at);
                    removeTab(at);
                    insertTab(position, page, name);
                }
            }
            if (stored.contains(shown))
                setCurrentIndex(stored.indexOf(shown));
            emit shownFilesChanged();
        }
    }
    // A page without its grid reads its file when it gets one.
    for (int i = 0; i < count(); ++i) {
        if (QStandardItemModel *model = madeTiles(pageAt(i)))
            m_loader->refresh(model, pageAt(i)->tabFile());
    }
}

void LauncherTabs::reloadTab(const QString &tabName)
{
    if (IniStore::isWorkingDirectoryGone())
        return;
    // A page without its grid reads its file when it gets one.
    TabPage *page = pageOf(tabName);
    if (QStandardItemModel *model = madeTiles(page))
        m_loader->refresh(model, page->tabFile());
}

QStringList LauncherTabs::shownFiles() const
{
    QStringList files{IniStore::mainIniPath()};
    for (int i = 0; i < count(); ++i) {
        const QString file = pageAt(i) ? pageAt(i)->tabFile() : QString();
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

void LauncherTabs::appendTile(const QString &tabName, const QString &value)
{
    // A page without its grid reads the entry from the file when it gets one.
    if (QStandardItemModel *model = madeTiles(pageOf(tabName)))
        model->appendRow(m_loader->newTile(value));
}

QString LauncherTabs::currentTabName() const
{
    return currentIndex() < 0 ? QString() : tabText(currentIndex());
}

QStringList LauncherTabs::tabNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << tabText(i);
    return names;
}

int LauncherTabs::tileCount(const QString &tabName) const
{
    const QListView *view = viewOf(tabName);
    return view && view->model() ? view->model()->rowCount() : 0;
}

EntryRef LauncherTabs::selectedEntry() const
{
    const QListView *view = this->view(currentIndex());
    if (!view || !view->selectionModel())
        return {};
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? EntryRef() : entryAt(view, selected.last().row());
}

// A tile's row + 1 is its entry's position in the tab file as it was read.
EntryRef LauncherTabs::entryAt(const QListView *view, int row) const
{
    const int index = indexOfView(view);
    const auto *model = view ? qobject_cast<const QStandardItemModel *>(view->model()) : nullptr;
    if (index < 0 || !model || row < 0 || row >= model->rowCount())
        return {};
    return EntryRef{tabText(index), row + 1, model->item(row)->data(ProgramItem::ValueRole).toString()};
}

QString LauncherTabs::readOnlyReason(const QString &tabName) const
{
    const TabPage *page = pageOf(tabName);
    return page ? page->readOnlyReason() : QString();
}

bool LauncherTabs::isUnreachable(const EntryRef &entry) const
{
    const QListView *view = viewOf(entry.tabName);
    const auto *model = view ? qobject_cast<QStandardItemModel *>(view->model()) : nullptr;
    // A tile whose program has not answered yet is asked now.
    return model && m_loader->settledReach(model->item(entry.position - 1)) == ProgramReach::Unreachable;
}

void LauncherTabs::addTab()
{
    // Asked before the name is: no name can be stored.
    if (IniStore::refuseIfFolderGone())
        return;
    for (;;) {
        if (count() >= IniStore::MaxTabs) {
            warn(Refusals::tooManyTabs());
            return;
        }
        const QString name = QInputDialog::getText(window(), tr("Tabnamen festlegen"), tr("Neuer Tabname:"),
                                                   QLineEdit::Normal, QString());
        if (name.isEmpty())
            return;
        const QString refusal = nameRefusal(name);
        if (!refusal.isEmpty()) {
            if (warn(refusal, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                continue;
            return;
        }
        m_history->push(new AddTabCommand(*m_history, this, name));
        return;
    }
}

void LauncherTabs::showAddedTab(const QString &name)
{
    // A file left behind under this name is what the tab will show after
    // the next start, and new entries are numbered after what it shows.
    insertPage(count(), name, IniStore::tabFilePath(name), QString(), false, Reading::Later);
    emit shownFilesChanged();
}

void LauncherTabs::renameCurrentTab()
{
    if (currentIndex() < 0 || IniStore::refuseIfFolderGone())
        return;
    const QString oldName = currentTabName();
    QString newName;
    for (;;) {
        bool confirmed = false;
        newName = QInputDialog::getText(window(), tr("Tabnamen ändern"), tr("Neuer Tabname:"), QLineEdit::Normal,
                                        QString(), &confirmed);
        if (newName.isEmpty()) {
            if (confirmed && warn(EmptyNameMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                continue;
            return;
        }
        const QString refusal = nameRefusal(newName);
        if (!refusal.isEmpty()) {
            if (warn(refusal, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                continue;
            return;
        }
        if (!confirmed)
            return;
        break;
    }

    // An action while tabs are dragged keeps the order they were dragged to.
    if (m_reordering)
        storeShownOrder();
    m_history->push(new RenameTabCommand(*m_history, this, oldName, newName));
}

void LauncherTabs::showRenamedTab(const QString &oldName, const QString &newName)
{
    // The tab may have moved, or gone, while the name was being typed.
    const int index = tabNames().indexOf(oldName);
    if (index < 0) {
        syncWithFiles();
        return;
    }
    setTabText(index, newName);
    // The tab now reads and writes the file of its new name; the view must
    // show that file even when the old one could not be moved.
    pageAt(index)->setTabFile(IniStore::tabFilePath(newName));
    reloadTab(newName);
    emit shownFilesChanged();
}

void LauncherTabs::closeTab(int index)
{
    if (count() < 2) {
        warn(Refusals::lastTab());
        return;
    }
    if (index < 0 || index >= count())
        return;
    if (m_reordering)
        storeShownOrder();
    // The tab shown there, by its name: main.ini may list its tabs in
    // another order by now.
    const QString name = tabText(index);
    m_history->pushRemoval(new CloseTabCommand(*m_history, this, name),
                           QStringLiteral("Der Tab „%1“ wurde geschlossen.").arg(name));
}

void LauncherTabs::dropTab(const QString &name)
{
    const int index = tabNames().indexOf(name);
    if (index < 0)
        return;
    const std::unique_ptr<QWidget> page(widget(index));
    removeTab(index);
    emit shownFilesChanged();
}

void LauncherTabs::showTab(const QString &name)
{
    const int index = tabNames().indexOf(name);
    if (index >= 0)
        setCurrentIndex(index);
}

void LauncherTabs::toggleReordering()
{
    m_reordering = !m_reordering;
    setMovable(m_reordering);
    emit reorderingChanged(m_reordering);
    // The bar then shows the order main.ini holds: the one dragged to,
    // merged with what others changed, or the old one when it could not be stored.
    if (!m_reordering) {
        storeShownOrder();
        syncWithFiles();
    }
}

void LauncherTabs::finishReordering()
{
    if (m_reordering)
        toggleReordering();
}

void LauncherTabs::showNextTab()
{
    if (count() > 0)
        setCurrentIndex((currentIndex() + 1) % count());
}

void LauncherTabs::showPreviousTab()
{
    if (count() > 0)
        setCurrentIndex((currentIndex() + count() - 1) % count());
}

QListView *LauncherTabs::createView(const QString &readOnlyReason, bool styled)
{
    auto *view = new TabGridView;
    view->setProperty("readOnlyReason", readOnlyReason);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (styled) {
        view->setStyle(m_narrowScrollBars);
        view->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical {width: %1px;}").arg(NarrowScrollBarStyle::Width));
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setMovement(QListView::Static);
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setFlow(QListView::LeftToRight);
    view->setGridSize(QSize(75, 75));
    // The size the icons are made at, whatever the style would scale its own to.
    view->setIconSize(QSize(EntryIconProvider::TileIconSize, EntryIconProvider::TileIconSize));
    view->setItemDelegate(new ProgramItemDelegate(view));
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this] { emit startRequested(selectedEntry(), StartScope::Everything); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &position) {
        if (view->indexAt(position).isValid())
            emit contextMenuRequested(selectedEntry(), position);
    });
    view->installEventFilter(m_gridKeys);
    return view;
}

void LauncherTabs::setViewModel(QListView *view, QStandardItemModel *model)
{
    if (view->model() == model)
        return;
    // The view keeps neither the model it had nor the selection model it made
    // for that one, so both go with the change; repeated reloads must not
    // grow memory.
    const std::unique_ptr<QAbstractItemModel> replaced(view->model());
    const std::unique_ptr<QItemSelectionModel> replacedSelection(view->selectionModel());
    model->setParent(view);
    view->setModel(model);
}

TabPage *LauncherTabs::pageOf(const QString &tabName) const
{
    return pageAt(tabNames().indexOf(tabName));
}

QListView *LauncherTabs::viewOf(const QString &tabName) const
{
    TabPage *page = pageOf(tabName);
    return page ? page->view() : nullptr;
}

QStandardItemModel *LauncherTabs::madeTiles(TabPage *page)
{
    return page && page->hasView() ? qobject_cast<QStandardItemModel *>(page->view()->model()) : nullptr;
}

QString LauncherTabs::nameRefusal(const QString &name) const
{
    if (!TabNames::isUsableAsFileName(name))
        return UnusableNameMessage;
    if (IniStore::tabNames(IniStore::mainIniPath()).contains(name, Qt::CaseInsensitive))
        return Refusals::nameTaken();
    return QString();
}

void LauncherTabs::storeShownOrder()
{
    m_history->push(new ReorderTabsCommand(*m_history, this, IniStore::tabNames(IniStore::mainIniPath()), tabNames()));
}

QMessageBox::StandardButton LauncherTabs::warn(const QString &text, QMessageBox::StandardButtons buttons)
{
    return showWarning(window(), text, buttons);
}
