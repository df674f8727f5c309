#ifndef PROGRAMIMPORT_H
#define PROGRAMIMPORT_H

#include <QObject>

class EditHistory;
class TabModel;
class QWidget;

// "Programme übernehmen …": the programs the system lists (ProgramCatalog)
// are chosen in the ImportDialog, planned (ImportPlan) against the tabs as
// their files are now, and taken as one step of the history
// (ImportCommand), which the user can undo.
class ProgramImport : public QObject
{
    Q_OBJECT

public:
    // `window` parents the boxes.
    ProgramImport(TabModel *model, EditHistory *history, QWidget *window);

    // Lists the programs, asks which to take and takes them.
    void run();

private:
    TabModel *m_model;
    EditHistory *m_history;
    QWidget *m_window;
};

#endif
