#include "mainwindow.h"

#include "backups.h"
#include "clearhistorycommand.h"
#include "conflictoffers.h"
#include "datafolder.h"
#include "dropintake.h"
#include "edithistory.h"
#include "entryflow.h"
#include "entrykeys.h"
#include "filenotices.h"
#include "filewatch.h"
#include "infodialog.h"
#include "inistore.h"
#include "launchertabs.h"
#include "momentwait.h"
#include "globalhotkey.h"
#include "noticetexts.h"
#include "programimport.h"
#include "prunecommand.h"
#include "removalnotice.h"
#include "restorebackupcommand.h"
#include "restoredialog.h"
#include "searchpanel.h"
#include "settingsdialog.h"
#include "standardtabscommand.h"
#include "tabflow.h"
#include "tabmodel.h"
#include "tabmodelloader.h"
#include "traymenu.h"
#include "ui_mainwindow.h"
#include "warning.h"
#include "windowsummoner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUndoStack>
#include <QtConcurrent>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {
const QSize StandardSize(800, 433);
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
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
    m_loader = new TabModelLoader(this);

    m_history = new EditHistory(this);
    m_model = new TabModel(m_loader, this);
    m_tabs = new LauncherTabs(m_model);
    ui->horizontalLayout->addWidget(m_tabs);
    m_flow = new EntryFlow(m_model, m_tabs, m_history, this);
    m_tabFlow = new TabFlow(m_model, m_tabs, m_history, this);
    m_watch = new FileWatch(this);
    setUpShortcuts();
    setUpStrip();
    setUpSearch();
    setUpHistory();

    connect(m_tabs, &LauncherTabs::startRequested, m_flow, &EntryFlow::start);
    connect(m_tabs, &LauncherTabs::editRequested, m_flow, &EntryFlow::edit);
    connect(m_tabs, &LauncherTabs::removeRequested, m_flow, &EntryFlow::remove);
    connect(m_tabs, &LauncherTabs::contextMenuRequested, m_flow, &EntryFlow::showMenu);
    connect(m_tabs, &LauncherTabs::addTabRequested, m_tabFlow, &TabFlow::addTab);
    connect(m_tabs, &QTabWidget::tabCloseRequested, m_tabFlow, &TabFlow::closeTab);
    connect(m_tabFlow, &TabFlow::reorderingChanged, this, [this](bool reordering) {
        ui->pushButton_2->setText(reordering ? QStringLiteral("&Tabreihenfolge speichern")
                                             : QStringLiteral("&Tabreihenfolge ändern"));
    });
    connect(m_flow, &EntryFlow::modeChanged, this, [this](bool expert) {
        ui->pushButton_3->setText(expert ? QStringLiteral("Experten&modus") : QStringLiteral("Normaler &Modus"));
    });

    connect(m_model, &TabModel::shownFilesChanged, this, [this] { m_watch->watch(m_model->shownFiles()); });
    connect(m_watch, &FileWatch::changed, m_model, &TabModel::syncWithFiles);
    // Conflict copies of the files are looked for once the tabs follow the files.
    m_conflicts = new ConflictOffers(m_model, m_history, m_notice, this);
    connect(m_watch, &FileWatch::changed, m_conflicts, &ConflictOffers::look);
    connect(m_watch, &FileWatch::folderChanged, m_conflicts, &ConflictOffers::look);

    // main.ini is read once for the size and the tabs: the tabs it lists
    // are shown, and their files are the ones pruned. Without it, the
    // default tabs are written, shown, and none is pruned.
    const QString mainIni = IniStore::mainIniPath();
    const IniStore::StartView startView = IniStore::startView(mainIni);
    const QList<IniStore::Tab> &stored = startView.tabs;
    restoreSize(startView.windowSize);
    // No program is waited for: the tiles come at once and their programs
    // answer after, the tab shown first; what turns out to be gone is
    // pruned then.
    m_loader->pruneGoneFrom(IniStore::prunableTabFiles(mainIni, stored));
    IniStore::ensureMainIni(mainIni);
    m_model->showStoredTabs(stored.isEmpty() ? IniStore::shownTabs(mainIni) : stored);
    // The tray menu starts out with the tabs.
    setUpSummoning();
    // Only now are the programs looked up; every tab built from now on asks
    // its volumes again.
    m_loader->endStartUp();
    m_conflicts->look();
    // The icons take the keys from the start, so arrows and Enter work at once.
    if (QWidget *page = m_tabs->currentWidget())
        page->setFocus();
}

MainWindow::~MainWindow()
{
    FileNotices::setListener({});
}

bool MainWindow::showsTrayIcon() const
{
    return m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void MainWindow::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // Hidden and shown again before the system took the focus away, the
    // window still counts as Qt's focus window with no widget active; Qt
    // would then pass over the focus that comes back.
    if (QGuiApplication::focusWindow() == windowHandle() && !isActiveWindow())
        QApplication::setActiveWindow(this);
}

void MainWindow::toggle()
{
    m_summoner->toggle();
}

void MainWindow::setUpSummoning()
{
    m_summoner = new WindowSummoner(this, m_search);
    m_trayMenu = new TrayMenu(m_model, this);
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("trayIcon"));
    m_tray->setToolTip(QStringLiteral("Zerivurad"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, m_summoner, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_summoner->showOrHide();
    });
    // A choice in the menu is started as "Starten" starts its tile.
    connect(m_trayMenu, &TrayMenu::startRequested, m_flow,
            [this](const EntryRef &entry) { m_flow->start(entry, StartScope::Everything); });
    connect(m_trayMenu, &TrayMenu::showWindowRequested, this, &MainWindow::bringToFront);
    connect(m_trayMenu, &TrayMenu::settingsRequested, this, &MainWindow::openSettings);
    connect(m_trayMenu, &TrayMenu::quitRequested, this, &MainWindow::endProgram);
    connect(ui->pushButton_5->menu()->addAction(QStringLiteral("Einstellungen …")), &QAction::triggered, this,
            &MainWindow::openSettings);

    connect(m_search, &SearchPanel::dismissed, m_summoner, &WindowSummoner::dismiss);
    // After the start itself, which the search asked for first.
    connect(m_search, &SearchPanel::startRequested, m_summoner, &WindowSummoner::searchStarted);
    connect(m_search, &SearchPanel::startAloneRequested, m_summoner, &WindowSummoner::searchStarted);
    // A key that cannot be taken is told in the notice line once the window
    // is up, once per folder and key: a launcher for another folder, or one
    // started again, does not tell it at every start.
    connect(m_summoner->hotkey(), &GlobalHotkey::failed, this, [this](const QString &message) {
        const QString key = m_summoner->hotkey()->shortcut().toString(QKeySequence::PortableText);
        const QString mainIni = IniStore::mainIniPath();
        if (IniStore::keyFailureTold(mainIni) == key)
            return;
        IniStore::setKeyFailureTold(mainIni, key);
        QMetaObject::invokeMethod(this, [this, message] { m_notice->inform(message); }, Qt::QueuedConnection);
    });
    applySettings(IniStore::launcherSettings(IniStore::mainIniPath()));
}

void MainWindow::applySettings(const LauncherSettings &settings)
{
    m_settings = settings;
    m_summoner->setKey(settings.globalKey);
    m_summoner->setHideAfterSearchStart(settings.hideAfterSearchStart);
    // On X11 Qt shows the icon once a notification area appears (a panel
    // started after the launcher); elsewhere only one there now can take it.
    m_tray->setVisible(settings.trayIcon
                       && (QSystemTrayIcon::isSystemTrayAvailable()
                           || QGuiApplication::platformName() == QLatin1String("xcb")));
}

void MainWindow::openSettings()
{
    const QString keyNote = m_summoner->hotkey()->errorText();
    // While the key is being chosen it must reach the dialog, not call the window.
    m_summoner->setKey(QString());
    const LauncherSettings stored = IniStore::launcherSettings(IniStore::mainIniPath());
    const SessionStart::Launcher launcher = thisLauncher();
    const SessionStart::State atLogin = SessionStart::state(launcher);
    const LoginStart loginStart{atLogin.on, atLogin.trayOnly, atLogin.otherProgram};
    SettingsDialog dialog(stored, keyNote, QSystemTrayIcon::isSystemTrayAvailable(), nullptr, loginStart);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (chosen)
        IniStore::writeLauncherSettings(IniStore::mainIniPath(), dialog.settings());
    const LoginStart loginChosen = dialog.loginStart();
    if (chosen && !(loginChosen == loginStart)) {
        const QString refusal = SessionStart::set(launcher, loginChosen.on, loginChosen.trayOnly);
        if (!refusal.isEmpty())
            warn(refusal);
    }
    if (chosen && dialog.clearHistoryChosen())
        m_history->push(new ClearHistoryCommand(*m_history, m_model));
    applySettings(chosen ? dialog.settings() : stored);
    showFileNotices();
}

SessionStart::Launcher MainWindow::thisLauncher()
{
    SessionStart::Launcher launcher;
    launcher.program = QCoreApplication::applicationFilePath();
    launcher.folder = IniStore::workingDirectory();
    launcher.dataFolder = QDir::cleanPath(launcher.folder) == QDir::cleanPath(DataFolder::path());
    return launcher;
}

void MainWindow::endProgram()
{
    m_ending = true;
    close();
    m_ending = false;
}

void MainWindow::setUpStrip()
{
    auto *standardMenu = new QMenu(this);
    connect(standardMenu->addAction(QStringLiteral("Standard-Tabs")), &QAction::triggered, this,
            &MainWindow::resetToStandardTabs);
    connect(standardMenu->addAction(QStringLiteral("Standardgröße")), &QAction::triggered, this,
            &MainWindow::setStandardSize);
    setUpImport(standardMenu);
    // "Standard" only opens its menu: a reset nobody chose would delete every
    // tab file.
    ui->pushButton_5->setMenu(standardMenu);

    connect(ui->pushButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->pushButton_2, &QPushButton::clicked, m_tabFlow, &TabFlow::toggleReordering);
    connect(ui->pushButton_3, &QPushButton::clicked, m_flow, &EntryFlow::toggleMode);
    connect(ui->pushButton_4, &QPushButton::clicked, m_flow, &EntryFlow::addWithDialog);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &MainWindow::openInfo);
}

void MainWindow::setUpImport(QMenu *standardMenu)
{
    auto *import = new ProgramImport(m_model, m_history, this);
    connect(standardMenu->addAction(QStringLiteral("Programme übernehmen …")), &QAction::triggered, import,
            &ProgramImport::run);
}

QShortcut *MainWindow::addShortcut(const QKeySequence &keys)
{
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

void MainWindow::setUpShortcuts()
{
    connect(addShortcut(QKeySequence(Qt::CTRL + Qt::Key_B)), &QShortcut::activated, this, &QWidget::close);
    // The keys other programs use: Ctrl+Q ends the program, also where
    // closing only hides it; Ctrl+W and Ctrl+F4 close the tab shown, F2
    // renames it; F1 is the help.
    connect(addShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q)), &QShortcut::activated, this, &MainWindow::endProgram);
    for (const int keys : {Qt::CTRL + Qt::Key_W, Qt::CTRL + Qt::Key_F4})
        connect(addShortcut(QKeySequence(keys)), &QShortcut::activated, m_tabFlow,
                [this] { m_tabFlow->closeTab(m_tabs->currentIndex()); });
    connect(addShortcut(QKeySequence(Qt::Key_F2)), &QShortcut::activated, m_tabFlow, &TabFlow::renameCurrentTab);
    connect(addShortcut(QKeySequence(Qt::Key_F1)), &QShortcut::activated, this, &MainWindow::openInfo);
    connect(addShortcut(QKeySequence(Qt::CTRL + Qt::Key_M)), &QShortcut::activated, m_tabFlow,
            &TabFlow::toggleReordering);
    connect(addShortcut(QKeySequence(Qt::CTRL + Qt::Key_T)), &QShortcut::activated, m_tabFlow, &TabFlow::addTab);
    connect(addShortcut(QKeySequence(Qt::CTRL + Qt::Key_Tab)), &QShortcut::activated, m_tabs,
            &LauncherTabs::showNextTab);
    // Shift turns Tab into Backtab on most keyboards, but not on all.
    for (const int keys : {Qt::CTRL + Qt::SHIFT + Qt::Key_Backtab, Qt::CTRL + Qt::SHIFT + Qt::Key_Tab})
        connect(addShortcut(QKeySequence(keys)), &QShortcut::activated, m_tabs, &LauncherTabs::showPreviousTab);
}

void MainWindow::setUpSearch()
{
    m_search = new SearchPanel(m_tabs);
    connect(addShortcut(QKeySequence(Qt::CTRL + Qt::Key_F)), &QShortcut::activated, this,
            [this] { m_search->open(QString()); });
    connect(m_tabs, &LauncherTabs::typed, m_search, &SearchPanel::open);
    // Choosing a tab while searching means leaving the search for that tab.
    connect(m_tabs, &QTabWidget::currentChanged, m_search, &SearchPanel::finish);
    // The tab shown before the search is still the current one; its icons
    // take the keys again.
    connect(m_search, &SearchPanel::finished, this, [this] {
        if (QWidget *page = m_tabs->currentWidget())
            page->setFocus(Qt::OtherFocusReason);
    });
    // A result is started and edited as its tile would be; a start ends the search.
    const auto startResult = [this](const EntryRef &entry, StartScope scope) {
        m_flow->start(entry, scope);
        m_search->finish();
    };
    connect(m_search, &SearchPanel::startRequested, this,
            [startResult](const EntryRef &entry) { startResult(entry, StartScope::Everything); });
    connect(m_search, &SearchPanel::startAloneRequested, this,
            [startResult](const EntryRef &entry) { startResult(entry, StartScope::ProgramOnly); });
    connect(m_search, &SearchPanel::editRequested, m_flow, &EntryFlow::edit);
}

void MainWindow::setUpHistory()
{
    QMenu *menu = ui->pushButton_5->menu();
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, m_history->undoAction());
    menu->insertAction(first, m_history->redoAction());
    menu->insertSeparator(first);
    connect(menu->addAction(QStringLiteral("Wiederherstellen …")), &QAction::triggered, this,
            &MainWindow::restoreBackup);

    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z are the actions' own, in the whole window.
    addAction(m_history->undoAction());
    addAction(m_history->redoAction());
    // Tabs still being dragged are a change too: it becomes the step undone.
    connect(m_history, &EditHistory::aboutToStep, m_tabFlow, &TabFlow::finishReordering);

    // The notice line lies under the tabs, taking room only while shown.
    m_notice = new RemovalNotice;
    ui->horizontalLayout->removeWidget(m_tabs);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(m_tabs);
    column->addWidget(m_notice);
    ui->horizontalLayout->addLayout(column);
    connect(m_history, &EditHistory::stepped, m_notice, &RemovalNotice::dismiss);
    connect(m_history, &EditHistory::announced, m_notice, &RemovalNotice::tell);
    connect(m_notice, &RemovalNotice::undoRequested, m_history, &EditHistory::undo);
    connect(m_flow, &EntryFlow::servicesFailed, m_notice, &RemovalNotice::inform);

    // What the start-up's clean-up removed is one step, told with "Rückgängig";
    // a later clean-up of the same start joins it, and the line names all.
    connect(m_loader, &TabModelLoader::pruned, this,
            [this](const QString &tabName, const QList<IniStore::RemovedEntry> &removed,
                   const QString &backup) {
                m_history->push(new PruneCommand(*m_history, m_model, tabName, removed, backup));
                const QUndoStack *stack = m_history->stack();
                if (const auto *step = dynamic_cast<const PruneCommand *>(stack->command(stack->index() - 1)))
                    m_notice->tell(NoticeTexts::prunedEntries(step->names()));
            });
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    ui->horizontalLayoutWidget->resize(width() - 29, height() - 49);
    ui->widget->resize(width(), 31);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Every way of closing stores the size; one that could not be stored is
    // told now, while the window is still there.
    IniStore::writeWindowSize(IniStore::mainIniPath(), size());
    showFileNotices();
    // Where the tray icon stands in for it, the window only goes out of sight.
    if (!m_ending && m_settings.closeToTray && m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
        event->ignore();
        return;
    }
    event->accept();
    emit ended();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // A right press on the tab bar, or anywhere the window itself gets it.
    if (event->button() == Qt::RightButton)
        m_tabFlow->renameCurrentTab();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc with the search closed: a window the key called goes away again.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_summoner->dismiss())
        return;
    // Letters that no child took, e.g. typed while a button has the focus.
    if (EntryKeys::opensSearch(event->text(), event->modifiers())) {
        m_search->open(event->text());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    DropIntake::acceptAsCopyOrLink(event);
}

// Qt carries the action chosen on entering over to later moves, but a source
// may propose again when the user presses a modifier while dragging.
void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    DropIntake::acceptAsCopyOrLink(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (!DropIntake::acceptAsCopyOrLink(event))
        return;
    // Without a tab there is no tab file to add to.
    const QMimeData *mime = event->mimeData();
    if (m_tabs->count() == 0 || !mime) {
        event->ignore();
        return;
    }
    const DropIntake::Intake intake = DropIntake::examineDrop(*mime);
    // Neither a file nor a file URL, or a file the launcher refused: the
    // source learns that nothing was taken.
    if (intake.path.isEmpty())
        event->ignore();
    // The source program waits for this answer, so a file manager would hang
    // for as long as a message or the entry dialog stayed open: both come
    // once the drop has returned.
    QMetaObject::invokeMethod(
        this,
        [this, intake] {
            if (!intake.refusal.isEmpty())
                warn(intake.refusal);
            else if (!intake.path.isEmpty())
                m_flow->addDropped(intake.path);
        },
        Qt::QueuedConnection);
}

void MainWindow::restoreSize(QSize stored)
{
    // A missing, garbled or non-positive size keeps the form's own size; one
    // larger than the screen (a hand-edited 2147483647, a smaller monitor
    // than last time) is cut to the screen, where the window can paint.
    if (stored.width() <= 0 || stored.height() <= 0)
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        stored = stored.boundedTo(screen->availableGeometry().size());
    resize(stored);
}

void MainWindow::setStandardSize()
{
    IniStore::writeWindowSize(IniStore::mainIniPath(), StandardSize);
    resize(StandardSize);
}

void MainWindow::resetToStandardTabs()
{
    // It would show default tabs that no file holds.
    if (IniStore::refuseIfFolderGone())
        return;
    m_history->pushRemoval(new StandardTabsCommand(*m_history, m_model),
                           QStringLiteral("Die Tabs wurden auf die Standard-Tabs zurückgesetzt."));
}

void MainWindow::restoreBackup()
{
    // Read on a thread of its own, as "Sicherungen" may hold thousands of
    // folders. The window waits a moment for it, answering all but the
    // user's input meanwhile; after that the dialog opens and says that it
    // is still reading.
    const QFuture<QList<Backups::Backup>> listing = QtConcurrent::run(&Backups::list);
    waitAMoment(listing);
    if (listing.isFinished() && listing.result().isEmpty()) {
        warn(QStringLiteral("Im Ordner „Sicherungen“ gibt es noch keine Sicherung."));
        return;
    }
    RestoreDialog dialog(listing, this);
    const std::optional<Backups::Backup> backup = dialog.exec() == QDialog::Accepted ? dialog.chosen() : std::nullopt;
    if (!backup)
        return;
    m_history->push(new RestoreBackupCommand(
        *m_history, m_model, backup->folder,
        QStringLiteral("Wiederherstellen der Sicherung vom %1").arg(RestoreDialog::dateOf(*backup))));
}

void MainWindow::openInfo()
{
    if (!m_info)
        m_info = std::make_unique<InfoDialog>();
    m_info->exec();
    m_info->raise();
    m_info->activateWindow();
}

void MainWindow::showFileNotices()
{
    if (m_showingNotices)
        return;
    m_showingNotices = true;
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
    m_showingNotices = false;
}

QMessageBox::StandardButton MainWindow::warn(const QString &text)
{
    return showWarning(this, text);
}
