#include "launchertabs.h"

#include "addtabbutton.h"
#include "entryiconprovider.h"
#include "launchertabbar.h"
#include "narrowscrollbarstyle.h"
#include "programitemdelegate.h"
#include "tabgridkeys.h"
#include "tabgridview.h"
#include "tabmodel.h"
#include "tabpage.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>

#include <memory>

namespace {
const char *const AddButtonStyle =
    "QToolButton {color:green;font-size:18px;font-weight:bold;border:none;}  "
    "QToolButton:hover {background-color: #CACACA;}  "
    "QToolButton:pressed {background-color: #CACACA;}";
} // namespace

LauncherTabs::LauncherTabs(TabModel *model, QWidget *parent)
    : QTabWidget(parent)
    , m_model(model)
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
    connect(m_addButton, &QToolButton::clicked, this, &LauncherTabs::addTabRequested);

    // The tab shown gets its grid now, and its programs are looked up
    // before the others.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_followingModel)
            showGrid(index);
    });
    m_gridMaker.setSingleShot(true);
    m_gridMaker.setInterval(0);
    connect(&m_gridMaker, &QTimer::timeout, this, &LauncherTabs::makeNextGrid);
    connect(m_gridKeys, &TabGridKeys::startRequested, this,
            [this] { emit startRequested(selectedEntry(), StartScope::Everything); });
    connect(m_gridKeys, &TabGridKeys::startAloneRequested, this,
            [this] { emit startRequested(selectedEntry(), StartScope::ProgramOnly); });
    connect(m_gridKeys, &TabGridKeys::editRequested, this, [this] { emit editRequested(selectedEntry()); });
    connect(m_gridKeys, &TabGridKeys::removeRequested, this, [this] { emit removeRequested(selectedEntry()); });
    // The menu of the chosen icon opens over it, as a right click there would.
    connect(m_gridKeys, &TabGridKeys::menuRequested, this, [this] {
        const QListView *grid = view(currentIndex());
        const EntryRef entry = selectedEntry();
        if (grid && entry.isValid())
            emit contextMenuRequested(entry, grid->visualRect(grid->model()->index(entry.position - 1, 0)).center());
    });
    connect(m_gridKeys, &TabGridKeys::typed, this, &LauncherTabs::typed);

    // The tabs follow the model's rows.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { removePages(0, count() - 1); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &LauncherTabs::showAllTabs);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { insertPages(first, last); });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { removePages(first, last); });
    // The tab shown after tabs went has its grid.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { showGrid(currentIndex()); });
    connect(m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                if (!m_followingDrag)
                    movePage(start, row > start ? row - 1 : row);
            });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    showRows(topLeft.row(), bottomRight.row());
            });
    connect(m_model, &TabModel::showRequested, this, [this](const QString &name) {
        const int index = m_model->indexOf(name);
        if (index >= 0)
            setCurrentIndex(index);
    });
    // A tab dragged on the bar moves in the model; the bar has moved it here.
    connect(m_bar, &QTabBar::tabMoved, this, [this](int from, int to) {
        if (m_followingModel)
            return;
        m_followingDrag = true;
        m_model->moveShown(from, to);
        m_followingDrag = false;
    });
    showAllTabs();
}

void LauncherTabs::showAllTabs()
{
    removePages(0, count() - 1);
    insertPages(0, m_model->count() - 1);
}

void LauncherTabs::insertPages(int first, int last)
{
    // Titles come once the tabs are in. The bar lays out all its tabs again
    // for each close mark it gets, so each tab gets its mark as it comes in,
    // while the bar holds few; titled, each layout would shape every title.
    // A bar not on the screen lays out a new title only when shown.
    m_followingModel = true;
    for (int i = first; i <= last; ++i) {
        insertTab(i, new TabPage([this](TabPage *page) {
                      // Into its page before it gets its entries: a view that
                      // joins the window lays out every item at once, which it
                      // does again anyway when it is first shown.
                      QListView *view = createView();
                      page->place(view);
                      const int index = indexOf(page);
                      view->setProperty("readOnlyReason",
                                        m_model->index(index).data(TabModel::ReadOnlyReasonRole));
                      view->setModel(m_model->tiles(index));
                      emit gridMade();
                  }),
                  QString());
    }
    m_followingModel = false;
    showRows(first, last);
    // The tab shown has its grid before the window is on the screen.
    showGrid(currentIndex());
    makeGridsSoon();
}

void LauncherTabs::removePages(int first, int last)
{
    // The pages are the model's rows only once all have gone.
    m_followingModel = true;
    for (int i = last; i >= first; --i) {
        // The tab widget hands the page back instead of freeing it.
        const std::unique_ptr<QWidget> page(widget(i));
        removeTab(i);
    }
    m_followingModel = false;
}

void LauncherTabs::movePage(int from, int to)
{
    // The bar moves the tab with its title, tooltip, close mark and page,
    // and the tab shown stays shown.
    m_followingModel = true;
    m_bar->moveTab(from, to);
    m_followingModel = false;
}

void LauncherTabs::showGrid(int index)
{
    // Its programs are looked up before the others'.
    if (view(index))
        m_model->hurry(index);
}

void LauncherTabs::showRows(int first, int last)
{
    for (int i = qMax(first, 0); i <= last && i < count(); ++i) {
        const QModelIndex row = m_model->index(i);
        setTabText(i, row.data(Qt::DisplayRole).toString());
        const QString tip = row.data(Qt::ToolTipRole).toString();
        if (tip != tabToolTip(i))
            setTabToolTip(i, tip);
        if (QListView *grid = madeView(i)) {
            const QVariant reason = row.data(TabModel::ReadOnlyReasonRole);
            if (grid->property("readOnlyReason") != reason) {
                grid->setProperty("readOnlyReason", reason);
                grid->viewport()->update();
            }
        }
    }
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

QString LauncherTabs::currentTabName() const
{
    return m_model->name(currentIndex());
}

QStringList LauncherTabs::tabNames() const
{
    return m_model->names();
}

EntryRef LauncherTabs::selectedEntry() const
{
    const QListView *view = this->view(currentIndex());
    if (!view || !view->selectionModel())
        return {};
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? EntryRef() : m_model->entryAt(view->model(), selected.last().row());
}

void LauncherTabs::setReordering(bool reordering)
{
    setMovable(reordering);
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

QListView *LauncherTabs::createView()
{
    auto *view = new TabGridView;
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setStyle(m_narrowScrollBars);
    view->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical {width: %1px;}").arg(NarrowScrollBarStyle::Width));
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
