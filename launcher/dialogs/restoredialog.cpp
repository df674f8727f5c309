/*
 * Shows the backups as rows and returns the one selected. The constructor builds the list with the
 * restore button disabled, then calls fill directly or once the listing's watcher reports its end.
 * fill keeps the backups in m_backups in row order, and chosen() turns the current row back into
 * an entry of that list.
 */
#include "restoredialog.h"

#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RestoreDialog::RestoreDialog(const QFuture<QList<Backups::Backup>> &listing, QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
    , m_reading(new QLabel(QStringLiteral("Sicherungen werden gelesen …"), this))
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(QStringLiteral("Wiederherstellen"));
    auto *hint = new QLabel(QStringLiteral("Die Tabs der gewählten Sicherung kommen neben die vorhandenen Tabs; "
                                           "ein Name, den es schon gibt, bekommt eine Nummer."),
                            this);
    hint->setWordWrap(true);
    m_reading->setObjectName(QStringLiteral("readingNote"));
    m_reading->setWordWrap(true);

    m_list->setObjectName(QStringLiteral("backupList"));
    m_list->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Anlass"), QStringLiteral("Tabs")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);

    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(QStringLiteral("Wiederherstellen"), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("restoreButton"));
    // Stays disabled while the backups are read, and for good when there are none.
    m_restore->setEnabled(false);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    // Connected before fill can run, because the selection of the first row there is what enables
    // the button.
    connect(m_list, &QTreeWidget::currentItemChanged, m_restore,
            [this](QTreeWidgetItem *current) { m_restore->setEnabled(current != nullptr); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_reading);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 320);

    if (listing.isFinished()) {
        fill(listing.result());
        return;
    }
    auto *watcher = new QFutureWatcher<QList<Backups::Backup>>(this);
    // The connection is made before setFuture, so the end of the listing is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { fill(watcher->result()); });
    watcher->setFuture(listing);
}

// Rows are appended in the order given and the list does not sort, so row i always stands for
// m_backups.at(i).
void RestoreDialog::fill(const QList<Backups::Backup> &backups)
{
    m_backups = backups;
    for (const Backups::Backup &backup : backups) {
        QStringList names;
        for (const Backups::Tab &tab : backup.tabs)
            names << tab.name;
        auto *row = new QTreeWidgetItem(m_list, {dateOf(backup), backup.reason, names.join(QStringLiteral(", "))});
        // The same names one per line, for when the column is too narrow for the joined text.
        row->setToolTip(2, names.join(QLatin1Char('\n')));
    }
    // The label changes its role here: from the reading note to the message for an empty list,
    // shown only in that case.
    m_reading->setText(QStringLiteral("Im Ordner „Sicherungen“ gibt es noch keine Sicherung."));
    m_reading->setVisible(backups.isEmpty());
    // Selecting the first row lets the user restore it straight away.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Reports the current row whether the dialog was accepted or cancelled, so callers check the
// result of the dialog first. Without a current row the index is -1 and nothing is returned.
std::optional<Backups::Backup> RestoreDialog::chosen() const
{
    QTreeWidgetItem *current = m_list->currentItem();
    const int index = current ? m_list->indexOfTopLevelItem(current) : -1;
    if (index < 0 || index >= m_backups.size())
        return std::nullopt;
    return m_backups.at(index);
}

QString RestoreDialog::dateOf(const Backups::Backup &backup)
{
    return backup.time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
