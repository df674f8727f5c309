#ifndef RESTOREDIALOG_H
#define RESTOREDIALOG_H

#include "backups.h"

#include <QDialog>
#include <QFuture>
#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Wiederherstellen …": the backups, newest first, each with its date,
// what happened and the tabs it holds; "Wiederherstellen" (or a double
// click) chooses one, "Abbrechen" none.
//
// The backups come from `listing`, read on another thread: the dialog opens
// at once, says "Sicherungen werden gelesen …" while the listing goes on
// and fills the list once it has ended (or says that there is no backup).
class RestoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RestoreDialog(const QFuture<QList<Backups::Backup>> &listing, QWidget *parent = nullptr);

    // The backup chosen; nothing when none.
    std::optional<Backups::Backup> chosen() const;

    // A backup's date as the list and the history show it.
    static QString dateOf(const Backups::Backup &backup);

private:
    void fill(const QList<Backups::Backup> &backups);

    QTreeWidget *m_list;
    QLabel *m_reading;
    QPushButton *m_restore;
    QList<Backups::Backup> m_backups;
};

#endif
