#include "mainwindow.h"

#include "filenotices.h"
#include "ui_mainwindow.h"
#include "infodialog.h"
#include "addtabbutton.h"
#include "inistore.h"
#include "entryiconprovider.h"
#include "volumeprober.h"
#include "programitem.h"
#include "programitemdelegate.h"
#include "tabgridkeys.h"
#include "tabnames.h"
#include "warning.h"

#include <QAction>
#include <QDir>
#include <QFileIconProvider>
#include <QFutureSynchronizer>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtConcurrent>

#include <memory>

namespace {
const char *const AddButtonStyle =
    "QToolButton {color:green;font-size:18px;font-weight:bold;border:none;}  "
    "QToolButton:hover {background-color: #CACACA;}  "
    "QToolButton:pressed {background-color: #CACACA;}";
const char *const TabWidgetStyle =
    "QTabBar::close-button {image: url(:/Bilder/CloseButton.png)} "
    "QTabBar::close-button:hover {image: url(:/Bilder/CloseButtonhover.png)}; "
    "QTabWidget::tab-bar {left:5px; aligment:center;}; "
    "QTabWidget::pane {border-top: 2px solid #C2C7CB; position:absolute;};";

// The icon of a program that was found, made on the lookup thread of its
// volume. One provider serves all of them, so the items share its pictures;
// it is made here, on the GUI thread, where it may set up the icon theme.
// Its lock covers its own reading of a desktop entry: should that hang, it
// holds up the icons of other volumes, which then come late, never the window.
VolumeProber::Detail programIcon()
{
    auto provider = std::make_shared<EntryIconProvider>();
    return [provider](const QString &path) { return QVariant::fromValue(provider->icon(path)); };
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , mainIniPath(IniStore::mainIniPath())
    , volumeProber(new VolumeProber(programIcon(), this))
{
    ui->setupUi(this);
    setAcceptDrops(true);

    // The file layer queues what the user must hear about, from any thread;
    // it is told once the operation at hand has finished. What was queued
    // before this window existed belongs to nobody here.
    FileNotices::take();
    FileNotices::setListener([this] {
        QMetaObject::invokeMethod(this, [this] { showFileNotices(); }, Qt::QueuedConnection);
    });
    // Loaded before the lookup threads start: Qt's theme icons are not safe
    // to load from two threads at once, and those threads make icons too.
    standardIcon = QFileIconProvider().icon(QFileIconProvider::File);
    // The volumes are asked now, so that a slow one spends its budget while
    // the window is being built rather than after.
    requestAllPrograms(IniStore::prunableTabFiles(mainIniPath));

    auto *closeShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), this);
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, SIGNAL(activated()), this, SLOT(close()));
    auto *orderShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    orderShortcut->setContext(Qt::WindowShortcut);
    connect(orderShortcut, SIGNAL(activated()), this, SLOT(changeTabOrder()));
    auto *addTabShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
    addTabShortcut->setContext(Qt::WindowShortcut);
    connect(addTabShortcut, SIGNAL(activated()), this, SLOT(addTab()));

    connect(volumeProber, &VolumeProber::lateAnswer, this, &MainWindow::showLateAnswer);

    addButton = new AddTabButton;
    addButton->setText(QStringLiteral("+"));
    addButton->setAutoRaise(false);
    addButton->setGeometry(15, 50, 15, 50);
    addButton->setStyleSheet(QString::fromLatin1(AddButtonStyle));
    tabWidget = new QTabWidget;
    tabWidget->setStyleSheet(QString::fromLatin1(TabWidgetStyle));
    tabWidget->setTabsClosable(true);
    tabWidget->setCornerWidget(addButton, Qt::TopLeftCorner);
    ui->horizontalLayout->addWidget(tabWidget);

    auto *standardMenu = new QMenu(this);
    auto *standardTabsAction = new QAction(QStringLiteral("StandardTabs"), this);
    auto *standardSizeAction = new QAction(QStringLiteral("StandardGröße"), this);
    standardMenu->addAction(standardTabsAction);
    standardMenu->addAction(standardSizeAction);
    ui->pushButton_5->setMenu(standardMenu);

    connect(standardTabsAction, SIGNAL(triggered()), this, SLOT(makeStandard()));
    connect(standardSizeAction, SIGNAL(triggered()), this, SLOT(setStandardSize()));
    connect(addButton, SIGNAL(clicked()), this, SLOT(addTab()));
    connect(ui->pushButton, SIGNAL(clicked()), this, SLOT(beenden()));
    connect(ui->pushButton_2, SIGNAL(clicked()), this, SLOT(changeTabOrder()));
    connect(ui->pushButton_3, SIGNAL(clicked()), this, SLOT(changeModus()));
    connect(ui->pushButton_4, SIGNAL(clicked()), this, SLOT(openConfAddDialog()));
    // "Standard" only opens its menu: a button with a menu still emits clicked()
    // when pressed programmatically, and a reset nobody chose would delete
    // every tab file. The reset runs from "StandardTabs" alone.
    connect(ui->pushButton_6, SIGNAL(clicked()), this, SLOT(openInfo()));
    connect(tabWidget, SIGNAL(tabCloseRequested(int)), this, SLOT(closeTab(int)));
    setupKeyboard();

    setSize();
    pruneAllTabs();
    ensureMainIni();
    loadTabs();
    // From now on every tab built asks its volumes again.
    volumeProber->forgetAnswers();
    // The icons take the keys from the start, so arrows and Enter work at once.
    if (QListView *view = currentView())
        view->setFocus();
}

MainWindow::~MainWindow()
{
    FileNotices::setListener({});
    delete ui;
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    ui->horizontalLayoutWidget->resize(width() - 29, height() - 49);
    ui->widget->resize(width(), 31);
}

QListView *MainWindow::currentView() const
{
    return viewAt(tabWidget->currentIndex());
}

QStandardItemModel *MainWindow::currentModel() const
{
    return modelAt(tabWidget->currentIndex());
}

QListView *MainWindow::viewAt(int tabIndex) const
{
    return qobject_cast<QListView *>(tabWidget->widget(tabIndex));
}

QStandardItemModel *MainWindow::modelAt(int tabIndex) const
{
    QListView *view = viewAt(tabIndex);
    return view ? qobject_cast<QStandardItemModel *>(view->model()) : nullptr;
}

QString MainWindow::currentTabFile() const
{
    return tabFile(tabWidget->currentIndex());
}

QString MainWindow::tabFile(int tabIndex) const
{
    return IniStore::tabFilePath(tabWidget->tabText(tabIndex));
}

QStringList MainWindow::tabTitles() const
{
    QStringList titles;
    for (int i = 0; i < tabWidget->count(); ++i)
        titles << tabWidget->tabText(i);
    return titles;
}

int MainWindow::selectedPosition() const
{
    QListView *view = currentView();
    if (!view || !view->selectionModel())
        return 0;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return 0;
    return selected.last().row() + 1;
}

QListView *MainWindow::createTabView(bool styled)
{
    auto *view = new QListView;
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (styled)
        view->setStyleSheet(QStringLiteral("QScrollBar:vertical {width: 15px;}"));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setMovement(QListView::Static);
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setFlow(QListView::LeftToRight);
    view->setGridSize(QSize(75, 75));
    view->setItemDelegate(new ProgramItemDelegate(view));
    connect(view, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(startProgramms()));
    connect(view, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(openContextMenu(QPoint)));
    view->installEventFilter(gridKeys);
    return view;
}

void MainWindow::setViewModel(QListView *view, QStandardItemModel *model)
{
    if (view->model() == model)
        return;
    // The view owns its model. The view keeps neither the model it had nor
    // the selection model it made for that one, so both go with the change;
    // repeated reloads must not grow memory.
    const std::unique_ptr<QAbstractItemModel> replaced(view->model());
    const std::unique_ptr<QItemSelectionModel> replacedSelection(view->selectionModel());
    model->setParent(view);
    view->setModel(model);
}

void MainWindow::removeTabPage(int index)
{
    // The tab widget hands the page back instead of freeing it; the page's
    // view takes its model along.
    const std::unique_ptr<QWidget> page(tabWidget->widget(index));
    tabWidget->removeTab(index);
}

void MainWindow::reloadView(QListView *view, const QString &tabFile)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(view->model()))
        model->clear();
    // A reload shows whether the programs can be reached now.
    volumeProber->forgetAnswers();
    QFuture<QStandardItemModel *> future = QtConcurrent::run(this, &MainWindow::loadTabModel, tabFile);
    setViewModel(view, future.result());
}

bool MainWindow::refuseFullTab(int count)
{
    if (count < IniStore::MaxEntriesPerTab)
        return false;
    warn(QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden!"));
    return true;
}

bool MainWindow::refuseReadOnlyTab()
{
    const QString name = tabWidget->tabText(tabWidget->currentIndex());
    if (TabNames::isUsableAsFileName(name))
        return false;
    warn(QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil sein Name nicht als Dateiname "
                        "taugt. Bitte den Tab umbenennen.")
             .arg(name));
    return true;
}

void MainWindow::removeAllTabs()
{
    while (tabWidget->count() > 0)
        removeTabPage(tabWidget->count() - 1);
}

void MainWindow::showFileNotices()
{
    // A box is modal; notices queued while it is open join the next one
    // instead of stacking boxes.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    for (QList<FileNotices::Notice> notices = FileNotices::take(); !notices.isEmpty();
         notices = FileNotices::take()) {
        QStringList lines;
        for (const FileNotices::Notice &notice : qAsConst(notices)) {
            const QString line = FileNotices::message(notice);
            if (!lines.contains(line))
                lines << line;
        }
        warn(lines.join(QStringLiteral("\n\n")));
    }
    showing = false;
}

bool MainWindow::refuseUnreachable(const QString &tabFile, int position, const QString &path)
{
    // The look its item was given says it: asking the volume now could hang.
    for (int index = 0; index < tabWidget->count(); ++index) {
        if (this->tabFile(index) != tabFile)
            continue;
        QStandardItemModel *model = modelAt(index);
        const QStandardItem *item = model ? model->item(position - 1) : nullptr;
        if (!item || ProgramItem::reach(item) != ProgramReach::Unreachable)
            return false;
        warn(QStringLiteral("Das Programm ist zurzeit nicht erreichbar: ") + path);
        return true;
    }
    return false;
}

QMessageBox::StandardButton MainWindow::warn(const QString &text, QMessageBox::StandardButtons buttons)
{
    return showWarning(this, text, buttons);
}
