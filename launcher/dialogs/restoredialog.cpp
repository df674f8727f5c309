#include "restoredialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RestoreDialog::RestoreDialog(const QList<Backups::Backup> &backups, QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(QStringLiteral("Wiederherstellen"));
    auto *hint = new QLabel(QStringLiteral("Die Tabs der gewählten Sicherung kommen neben die vorhandenen Tabs; "
                                           "ein Name, den es schon gibt, bekommt eine Nummer."),
                            this);
    hint->setWordWrap(true);

    m_list->setObjectName(QStringLiteral("backupList"));
    m_list->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Anlass"), QStringLiteral("Tabs")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    for (const Backups::Backup &backup : backups) {
        QStringList names;
        for (const Backups::Tab &tab : backup.tabs)
            names << tab.name;
        auto *row = new QTreeWidgetItem(m_list, {dateOf(backup), backup.reason, names.join(QStringLiteral(", "))});
        row->setToolTip(2, names.join(QLatin1Char('\n')));
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *restore = buttons->addButton(QStringLiteral("Wiederherstellen"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restoreButton"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    restore->setEnabled(m_list->currentItem() != nullptr);
    connect(m_list, &QTreeWidget::currentItemChanged, restore,
            [restore](QTreeWidgetItem *current) { restore->setEnabled(current != nullptr); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 320);
}

int RestoreDialog::chosen() const
{
    QTreeWidgetItem *current = m_list->currentItem();
    return current ? m_list->indexOfTopLevelItem(current) : -1;
}

QString RestoreDialog::dateOf(const Backups::Backup &backup)
{
    return backup.time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
