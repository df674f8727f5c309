#include "searchpanel.h"

#include "ui_searchpanel.h"
#include "programitemdelegate.h"
#include "entrykeys.h"
#include "launchertabs.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

SearchPanel::SearchPanel(LauncherTabs *tabs)
    : QWidget(tabs)
    , ui(new Ui::SearchPanel)
    , m_tabs(tabs)
    // The tab widget keeps its pages in a stack of its own; the search covers
    // exactly that, so the tab bar stays in view.
    , m_pages(tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
    , m_results(new SearchResultModel(tabs->model(), this))
{
    ui->setupUi(this);
    ui->searchResults->setModel(m_results);
    // A program out of reach is greyed here as in its tab.
    ui->searchResults->setItemDelegateForColumn(SearchResultModel::NameColumn,
                                                new ProgramItemDelegate(ui->searchResults));
    QHeaderView *header = ui->searchResults->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(SearchResultModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SearchResultModel::TabColumn, QHeaderView::ResizeToContents);

    ui->searchLine->installEventFilter(this);
    ui->searchResults->installEventFilter(this);
    if (m_pages)
        m_pages->installEventFilter(this);
    else
        m_tabs->installEventFilter(this);

    connect(ui->searchLine, &QLineEdit::textChanged, this, &SearchPanel::queryChanged);
    connect(ui->searchLine, &QLineEdit::textEdited, this, &SearchPanel::lineEdited);
    connect(ui->searchResults, &QAbstractItemView::doubleClicked, this, &SearchPanel::resultDoubleClicked);
    hide();
}

SearchPanel::~SearchPanel() = default;

bool SearchPanel::isOpen() const
{
    return m_open;
}

SearchResultModel *SearchPanel::results() const
{
    return m_results;
}

void SearchPanel::open(const QString &text)
{
    if (!m_open) {
        m_open = true;
        m_results->load();
        placeOverPages();
        show();
        raise();
        ui->searchLine->setText(text);
        // The empty line changes nothing, yet shows the entries used last:
        // the first is chosen, so Enter starts it.
        queryChanged(text);
    } else if (text.isEmpty()) {
        // Ctrl+F again: ready for a new query.
        ui->searchLine->selectAll();
    } else {
        ui->searchLine->insert(text);
    }
    // Not as a shortcut's focus, which would select the text and make the
    // next letter replace the first one.
    ui->searchLine->setFocus(Qt::OtherFocusReason);
}

void SearchPanel::finish()
{
    if (!m_open)
        return;
    m_open = false;
    hide();
    ui->searchLine->clear();
    m_results->unload();
    emit finished();
}

void SearchPanel::queryChanged(const QString &text)
{
    m_results->setQuery(text);
    if (m_results->rowCount() > 0)
        ui->searchResults->setCurrentIndex(m_results->index(0, SearchResultModel::NameColumn));
}

void SearchPanel::lineEdited(const QString &text)
{
    // Emptying the line is another way of leaving the search.
    if (text.isEmpty())
        finish();
}

void SearchPanel::resultDoubleClicked(const QModelIndex &index)
{
    ui->searchResults->setCurrentIndex(index);
    request(Request::Start);
}

EntryRef SearchPanel::chosen() const
{
    const QModelIndex current = ui->searchResults->currentIndex();
    return current.isValid() ? m_results->entry(current.row()) : EntryRef();
}

void SearchPanel::request(Request what)
{
    const EntryRef entry = chosen();
    if (!entry.isValid())
        return;
    switch (what) {
    case Request::Start:
        emit startRequested(entry);
        break;
    case Request::StartAlone:
        emit startAloneRequested(entry);
        break;
    case Request::Edit:
        emit editRequested(entry);
        break;
    }
}

void SearchPanel::placeOverPages()
{
    if (m_pages)
        setGeometry(m_pages->geometry());
    else
        setGeometry(m_tabs->rect().adjusted(0, m_tabs->tabBar()->height(), 0, 0));
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pages || watched == m_tabs) {
        if (m_open && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            placeOverPages();
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return handleKey(watched, static_cast<QKeyEvent *>(event));
    return false;
}

bool SearchPanel::handleKey(QObject *watched, QKeyEvent *event)
{
    switch (EntryKeys::actionFor(*event)) {
    case EntryKeys::Action::Start:
        request(Request::Start);
        return true;
    case EntryKeys::Action::StartAlone:
        request(Request::StartAlone);
        return true;
    case EntryKeys::Action::Edit:
        request(Request::Edit);
        return true;
    case EntryKeys::Action::None:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape: {
        const bool nothingTyped = ui->searchLine->text().isEmpty();
        finish();
        if (nothingTyped)
            emit dismissed();
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Moving through the results while the typing goes on in the line.
        if (watched == ui->searchLine) {
            QCoreApplication::sendEvent(ui->searchResults, event);
            return true;
        }
        return false;
    default:
        break;
    }
    // Letters typed while the list has the focus go on into the line.
    if (watched == ui->searchResults && EntryKeys::opensSearch(event->text(), modifiers)) {
        ui->searchLine->setFocus(Qt::OtherFocusReason);
        ui->searchLine->insert(event->text());
        return true;
    }
    return false;
}
