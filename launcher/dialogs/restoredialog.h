#ifndef RESTOREDIALOG_H
#define RESTOREDIALOG_H

#include "backups.h"

#include <QDialog>

class QTreeWidget;

// "Wiederherstellen …": the backups, newest first, each with its date,
// what happened and the tabs it holds; "Wiederherstellen" (or a double
// click) chooses one, "Abbrechen" none.
class RestoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RestoreDialog(const QList<Backups::Backup> &backups, QWidget *parent = nullptr);

    // The index of the backup chosen; -1 when none.
    int chosen() const;

    // A backup's date as the list and the history show it.
    static QString dateOf(const Backups::Backup &backup);

private:
    QTreeWidget *m_list;
};

#endif
